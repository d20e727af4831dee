-- The HIS base tables that provisioning creates on an empty database: users,
-- rights, the unit's identity and the named counters, as the HIS defines them
-- (MyISAM, TIS-620). Later schema files add to these, never redefine them.

CREATE TABLE IF NOT EXISTS `accessoperation` (
  `accessname` varchar(50) NOT NULL DEFAULT '',
  `rightname` varchar(50) DEFAULT NULL,
  `level_check` int(11) DEFAULT NULL,
  `hos_guid` varchar(38) DEFAULT NULL,
  PRIMARY KEY (`accessname`),
  KEY `ix_rightname` (`rightname`),
  KEY `ix_hos_guid` (`hos_guid`)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `access_menu` (
  `name` varchar(250) NOT NULL DEFAULT '',
  `caption` varchar(250) DEFAULT NULL,
  `menutype` tinyint(4) DEFAULT NULL,
  `module_name` varchar(25) DEFAULT NULL,
  `description` varchar(250) DEFAULT NULL,
  `menu_level` int(11) DEFAULT NULL,
  `hos_guid` varchar(38) DEFAULT NULL,
  PRIMARY KEY (`name`)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `opdconfig` (
  `anstartnumber` varchar(5) DEFAULT NULL,
  `bankacc1` varchar(50) DEFAULT NULL,
  `dtdepname` varchar(150) DEFAULT NULL,
  `erdepcode` char(3) DEFAULT NULL,
  `fbscode` varchar(7) DEFAULT NULL,
  `hnstartnumber` varchar(9) DEFAULT NULL,
  `hospitalname` varchar(50) DEFAULT NULL,
  `hospitalcode` varchar(9) NOT NULL DEFAULT '',
  `opddepcode` char(3) DEFAULT NULL,
  `pcudepcode` char(3) DEFAULT NULL,
  `ssdepname` varchar(150) DEFAULT NULL,
  `screendepcode` char(3) DEFAULT NULL,
  `searchopdcard` varchar(250) DEFAULT NULL,
  `xraydepcode` char(3) DEFAULT NULL,
  `lastreplicate` int(11) DEFAULT NULL,
  `vn_stat` varchar(13) DEFAULT NULL,
  `an_stat` varchar(9) DEFAULT NULL,
  `rxdepname` varchar(150) DEFAULT NULL,
  `rxdepcode` char(3) DEFAULT NULL,
  `statroot` varchar(50) DEFAULT NULL,
  `statsave` char(1) DEFAULT NULL,
  `hn_style` tinyint(4) DEFAULT NULL,
  `sync_date` date DEFAULT NULL,
  `blob_server` varchar(20) DEFAULT NULL,
  `ijs_hospcode` varchar(12) DEFAULT NULL,
  `doctor_fee_icode` varchar(7) DEFAULT NULL,
  `full_finance` char(1) DEFAULT NULL,
  `vn_suffix` char(1) DEFAULT NULL,
  `income_drug` varchar(20) DEFAULT NULL,
  `income_nondrug` varchar(20) DEFAULT NULL,
  `newdrugprofile` char(1) DEFAULT NULL,
  `finance_depcode` char(3) DEFAULT NULL,
  `announce` longtext DEFAULT NULL,
  `system_offline` char(1) DEFAULT NULL,
  `offline_announce` longtext DEFAULT NULL,
  `hos_guid` varchar(38) DEFAULT NULL,
  `hos_guid_ext` varchar(64) DEFAULT NULL,
  PRIMARY KEY (`hospitalcode`),
  KEY `ix_hos_guid` (`hos_guid`),
  KEY `ix_hos_guid_ext` (`hos_guid_ext`)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `opduser` (
  `loginname` varchar(250) NOT NULL DEFAULT '',
  `name` varchar(250) DEFAULT NULL,
  `password` varchar(250) DEFAULT NULL,
  `passweb` varchar(250) DEFAULT NULL,
  `accessright` text DEFAULT NULL,
  `department` varchar(250) DEFAULT NULL,
  `departmentposition` varchar(250) DEFAULT NULL,
  `entryposition` varchar(250) DEFAULT NULL,
  `picture` longblob DEFAULT NULL,
  `startfullscreen` char(1) DEFAULT NULL,
  `doctorcode` varchar(7) DEFAULT NULL,
  `drug_access_level` tinyint(4) DEFAULT NULL,
  `groupname` varchar(250) DEFAULT NULL,
  `visible_menu` text DEFAULT NULL,
  `viewallmenu` char(1) DEFAULT NULL,
  `lab_staff` char(1) DEFAULT NULL,
  `hospital_department_id` int(11) DEFAULT NULL,
  `nhso_user` varchar(250) DEFAULT NULL,
  `nhso_password` varchar(250) DEFAULT NULL,
  `max_station` int(11) DEFAULT NULL,
  `show_tip` char(1) DEFAULT NULL,
  `password_expire_date` date DEFAULT NULL,
  `password_recheck_date` int(11) DEFAULT NULL,
  `new_password_date` date DEFAULT NULL,
  `check_lab_password` char(1) DEFAULT NULL,
  `pcu_user` char(1) DEFAULT NULL,
  `account_disable` char(1) DEFAULT NULL,
  `restrict_ward_access` char(1) DEFAULT NULL,
  `real_staff` char(1) DEFAULT NULL,
  `restrict_clinic_access` char(1) DEFAULT NULL,
  `no_lab_result_display` char(1) DEFAULT NULL,
  `no_doctor_consult_display` char(1) DEFAULT NULL,
  `no_announce_display` char(1) DEFAULT NULL,
  `announce_read_count` int(11) DEFAULT NULL,
  `xray_staff` char(1) DEFAULT NULL,
  `hos_guid` varchar(38) DEFAULT NULL,
  `lab_check_password` char(1) DEFAULT NULL,
  `cid` varchar(13) DEFAULT NULL,
  `hos_guid_ext` varchar(64) DEFAULT NULL,
  PRIMARY KEY (`loginname`),
  KEY `department` (`department`),
  KEY `groupname` (`groupname`),
  KEY `name` (`name`),
  KEY `password` (`password`),
  KEY `ix_hos_guid` (`hos_guid`),
  KEY `ix_cid` (`cid`),
  KEY `ix_hos_guid_ext` (`hos_guid_ext`)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `serial` (
  `name` varchar(50) NOT NULL DEFAULT '',
  `serial_no` int(11) DEFAULT NULL,
  `node_id` char(1) DEFAULT NULL,
  `hos_guid` varchar(38) DEFAULT NULL,
  PRIMARY KEY (`name`)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `sys_var` (
  `sys_name` varchar(250) NOT NULL DEFAULT '',
  `sys_value` varchar(250) DEFAULT NULL,
  `sys_var_guid` varchar(38) DEFAULT NULL,
  `hos_guid` varchar(38) DEFAULT NULL,
  `hos_guid_ext` varchar(64) DEFAULT NULL,
  PRIMARY KEY (`sys_name`),
  KEY `ix_sys_var_guid` (`sys_var_guid`),
  KEY `ix_hos_guid_ext` (`hos_guid_ext`)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

INSERT IGNORE INTO `accessoperation` (`accessname`, `rightname`, `level_check`, `hos_guid`)
VALUES ('Access_ADMIN', 'ADMIN', NULL, NULL);
