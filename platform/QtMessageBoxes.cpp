// written with the application shell
