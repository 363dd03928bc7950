#pragma once
// Registers the program's own resources (images, translations) compiled into hostlib.

void initHostResources();
