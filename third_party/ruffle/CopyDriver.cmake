# cmake -D package_dir=... -D driver_dir=... -D notice=... -P CopyDriver.cmake
# The scripts and WebAssembly of the player and its licences; the source maps stay behind. Files of an
# older version are removed first, since the chunk names carry a hash of their contents.
file(REMOVE_RECURSE ${driver_dir})
file(MAKE_DIRECTORY ${driver_dir})
file(GLOB player_files ${package_dir}/*.js ${package_dir}/*.wasm ${package_dir}/LICENSE*)
if(NOT EXISTS ${package_dir}/ruffle.js)
  message(FATAL_ERROR "The Flash player package has no ruffle.js in ${package_dir}")
endif()
file(COPY ${player_files} ${notice} DESTINATION ${driver_dir})
