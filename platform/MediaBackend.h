#pragma once
// What the programs that play media do before they create their application object.
namespace platform {

// The engine draws on the CPU. Qt Multimedia's device monitor asks every GStreamer device provider
// for its devices, and the Vulkan one loads every installed Vulkan driver (with its compiler, some
// 55 MB) to list graphics cards we never use. Unless the user chose Vulkan drivers through the
// loader's own variables, the loader is pointed at no driver, so that probe finds nothing.
void KeepMediaBackendLean();

} // namespace platform
