# Included by the top-level list wherever tests or fuzz programs are built.
# The recording graphics device: a gpu system that draws nothing, logs every
# call and fails a call on request, for the tests that watch what the engine
# asks of the device.
add_library(gpu_recording STATIC ${CMAKE_CURRENT_LIST_DIR}/RecordingDevice.cpp)
target_include_directories(gpu_recording PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(gpu_recording PUBLIC platform_gpu)
# The graphics manager over that device, the fixture of the tests that draw
# without a screen. It alone names the graphics module's private header (the
# device factory the fixture swaps in).
add_library(graphics_recording INTERFACE)
target_include_directories(graphics_recording INTERFACE ${PROJECT_SOURCE_DIR}/engine/Modules/Graphics/src)
target_link_libraries(graphics_recording INTERFACE gpu_recording tarvik_graphics)
# The scene's string renderer, whose queued requests the tests of what a
# screen writes read back ("StringRendererImpl.h"). It alone names the scene
# module's private folder.
add_library(text_recording INTERFACE)
target_include_directories(text_recording INTERFACE ${PROJECT_SOURCE_DIR}/engine/Modules/Scene/src)
target_link_libraries(text_recording INTERFACE tarvik_scene)
