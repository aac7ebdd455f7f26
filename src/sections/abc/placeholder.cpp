// placeholder until the section lands
