#pragma once
// What a window does once it is asked to close (its OnClose handler may
// change it): nothing, hide, free itself, or minimise.
enum TCloseAction { caNone, caHide, caFree, caMinimize };
