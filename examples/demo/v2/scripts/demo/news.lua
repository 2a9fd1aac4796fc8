return { version = "version 2 (a full update pack)", text = "the whole game was replaced" }
