# The quote-only start is switched on by an entry "no_auth" beside the executable:
# the chain test gets a folder of its own so that the entry it creates reaches no other test.
set_target_properties(tst_loginchain PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/login_chain)
