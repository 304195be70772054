"""The presenter in the portraits: her drawing, her colours and small pixel maps."""
