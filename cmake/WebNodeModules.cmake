# Installs the browser tests' node modules (playwright-core) from the lock file, once.
if(NOT EXISTS "${DIR}/node_modules/playwright-core/package.json")
  execute_process(COMMAND ${NPM} ci --no-audit --no-fund WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "npm ci in ${DIR} failed (${rc})")
  endif()
endif()
