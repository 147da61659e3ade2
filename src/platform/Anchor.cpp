int qm_platform_anchor = 0;
