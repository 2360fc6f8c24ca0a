#pragma once

// What the desktop's broker module (pahomodule.cpp) calls back with, shared
// by the module and the program that loads it (desktopclass.cpp).
extern "C" {
struct KansuBrokerCallbacks {
    void* context;
    void (*connected)(void* context, bool up);
    void (*failed)(void* context, int reasonCode, const char* why);
    void (*received)(void* context, const char* topic, const char* payload, int length);
};
}
