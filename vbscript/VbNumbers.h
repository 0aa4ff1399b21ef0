#pragma once
// Placeholder until the number rules land.
