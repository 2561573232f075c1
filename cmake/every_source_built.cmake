# Every source file under src/ must belong to the build of one system at
# least, so none lies there uncompiled and unnoticed. What each system's
# build takes, by the folder layout of the top CMakeLists.txt:
set(KOLT_SOURCES_OF_BOTH src/*/*.cpp src/app/base/*.cpp src/app/headless/*.cpp)
set(KOLT_SOURCES_OF_LINUX
    src/app/qt/program/*.cpp src/*/linux/*.cpp src/app/base/linux/*.cpp
    src/*/qt/*.cpp src/*/qt/linux/*.cpp src/app/base/qt/*.cpp src/app/base/qtcore/*.cpp
    src/connect/qtnetwork/*.cpp src/connect/qtnetwork/linux/*.cpp
    src/app/headless/linux/*.cpp src/app/headless/program/*.cpp)
set(KOLT_SOURCES_OF_WINDOWS
    src/*/windows/*.cpp src/app/base/windows/*.cpp src/*/win32/*.cpp src/app/win32/program/*.cpp src/app/base/win32/*.cpp
    src/app/headless/windows/*.cpp)

file(GLOB_RECURSE kolt_all_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} src/*.cpp)
file(GLOB kolt_built_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
     ${KOLT_SOURCES_OF_BOTH} ${KOLT_SOURCES_OF_LINUX} ${KOLT_SOURCES_OF_WINDOWS})
list(REMOVE_ITEM kolt_all_sources ${kolt_built_sources})
if(kolt_all_sources)
  message(FATAL_ERROR "No system's build compiles these sources: ${kolt_all_sources}")
endif()
