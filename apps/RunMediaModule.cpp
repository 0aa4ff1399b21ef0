#include "apps/RunMediaModule.h"

#include "platform/MediaEngine.h"

// The module's bytes (the build's media module without its debugging information), placed here by
// the assembler; the build names the file as VH_MEDIA_MODULE_IMAGE.
extern "C" const unsigned char vh_media_module_image[];
extern "C" const unsigned char vh_media_module_image_end[];

asm(".pushsection .rodata\n"
    ".balign 64\n"
    ".hidden vh_media_module_image\n"
    ".hidden vh_media_module_image_end\n"
    ".globl vh_media_module_image\n"
    ".globl vh_media_module_image_end\n"
    "vh_media_module_image:\n"
    ".incbin \"" VH_MEDIA_MODULE_IMAGE "\"\n"
    "vh_media_module_image_end:\n"
    ".popsection\n");

namespace apps {

void UseCarriedMediaModule()
{
    platform::UseMediaModuleImage(vh_media_module_image,
                                  std::size_t(vh_media_module_image_end - vh_media_module_image));
}

} // namespace apps
