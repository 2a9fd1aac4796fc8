-- Replaced by the update packs: shows which version's scripts are running.
return { version = "version 1 (the package)", text = "nothing new yet" }
