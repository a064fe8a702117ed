#pragma once
// Registers the component types of the menus and stores (and the operations
// their animations call).
void RegisterMenuTypes();
