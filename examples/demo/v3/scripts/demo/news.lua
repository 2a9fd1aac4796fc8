return { version = "version 3 (a diff update pack on top of version 2)", text = "only this script changed" }
