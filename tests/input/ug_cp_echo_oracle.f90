! The expected echoes of tests/decks/ug_grid30 and tests/decks/cp_lattice, written by gfortran from the
! record layouts of the two readers:
!   gfortran ug_cp_echo_oracle.f90 -o oracle && ./oracle ug > ../decks/ug_grid30/EXPECTED.ECH
!   ./oracle cp > ../decks/cp_lattice/EXPECTED.ECH
! and of the relative-permeability sections of tests/decks/cp_rf_*, from the model record on:
!   for d in corey_layers jerauld qvkr3p iperm8 iperm9; do ./oracle $d > ../decks/cp_rf_$d/EXPECTED.ECH; done
! and of the relative-permeability sections of tests/decks/ug_rf_*, from the options record on:
!   for d in qvkr3p_files hysteresis; do ./oracle ug_$d > ../decks/ug_rf_$d/EXPECTED.ECH; done
program oracle
implicit none
character(len=16) :: which
call get_command_argument(1, which)
if (which == 'ug') call ug
if (which == 'cp') call cp
if (which == 'corey_layers') call corey_layers
if (which == 'jerauld') call jerauld
if (which == 'qvkr3p') call qvkr3p
if (which == 'iperm8') call iperm8
if (which == 'iperm9') call iperm9
if (which == 'ug_qvkr3p_files') call ug_qvkr3p_files
if (which == 'ug_hysteresis') call ug_hysteresis
contains
subroutine titles(head)
  character(*) :: head
  character(len=70) :: t
  integer :: i
  do i = 1, 3
    write(*,'(A)') ''
  end do
  do i = 1, 7
    write(t,'(A,1X,I1)') head, i
    write(*,'(1X,A70)') t
  end do
end subroutine
subroutine constants(tempf)
  double precision :: tempf
  write(*,'(9X,"CW",8X,"PW",4X,"DENSWS"/1X,2E10.3,F10.4/9X,"MW",5X,"VISCW(CP)"/1X,2F10.4)') &
      3d-6, 14.7d0, 3.467d0, 18d0, 0.7d0
end subroutine
subroutine switches(tempf)
  double precision :: tempf
  write(*,'(6X,"TEMPF(F)"/1X,F10.3)') tempf
  write(*,'(6X,"TFSTD(F)",3X,"PSTD(PSI)"/1X,2F10.3)') 60d0, 14.7d0
  write(*,'(/5X,"IUPSTW"/8X,I3)') 1
  write(*,'(/8X,"ITC"/8X,I3)') 0
  write(*,'(/5X,"ISTART",4X,"ISTORE"/10X,I1,9X,I1)') 1, 0
  write(*,'(/8X,"MDT"/10X,I1)') 1
end subroutine
subroutine corey_sets
  ! The Corey sets of form 0 and the trapping records of the example decks (ICAP 1, NP 3).
  write(*,'(/7X,"S1RW",5X,"S2RW1",5X,"S2RW2",6X,"S3RW",5X/1X,6(1X,F9.5))') 0.1d0, 0.2d0, 0.05d0, 0.15d0
  write(*,'(/7X,"S1RC",5X,"S2RC1",5X,"S2RC2",6X,"S3RC"/1X,6(1X,F9.5))') 0.01d0, 0.02d0, 0.03d0, 0.04d0
  write(*,'(/7X,"P1RW",6X,"P2RW",6X,"P3RW"/1X,4(1X,F9.5))') 0.5d0, 0.8d0, 0.9d0
  write(*,'(/7X,"P1RC",6X,"P2RC",6X,"P3RC"/1X,4(1X,F9.5))') 0.6d0, 0.85d0, 0.95d0
  write(*,'(/8X,"E1W",6X,"E2W1",6X,"E2W2",7X,"E3W",6X/1X,6(1X,F9.5))') 2d0, 2.5d0, 3d0, 1.5d0
  write(*,'(/8X,"E1C",6X,"E2C1",6X,"E2C2",7X,"E3C"/1X,6(1X,F9.5))') 1d0, 1.1d0, 1.2d0, 1.3d0
  write(*,'(/8X,"T11",7X,"T12",6X,"T211",6X,"T221",6X,"T212",6X,"T222"/1X,6(1X,E9.2))') &
      1d3, 2d3, 3d3, 4d3, 5d3, 6d3
  write(*,'(/8X,"T31",7X,"T32"/1X,2(1X,E9.2))') 7d3, 8d3
end subroutine
subroutine ug
  character(*), parameter :: px = '(/6X,"PERMEABILITY IN X DIRECTION(MD)")'
  character(*), parameter :: pxv = '(/6X,"PERMEABILITY IN X DIRECTION(MD)"/1X,F10.3)'
  integer :: i
  call titles('UNSTRUCTURED TITLE LINE')
  write(*,'(/6X,"IGEOM",6X,"INUG"/8X,I3,7X,I3)') 30, 0
  write(*,'(/9X,"NW",1X,"WELL MODEL"/8X,I3,7X,I3)') 3, 2
  ! Porosity from POR.DAT, PERMX a list, PERMY one value, PERMZ from PERMZ.DAT: the grid tables of
  ! the element grids are empty.
  write(*,'(/8X,"POROSITY(FRACTION)")')
  write(*,px)
  write(*,'(/6X,"PERMEABILITY IN Y DIRECTION(MD)"/1X,F10.3)') 150d0
  write(*,'(/6X,"PERMEABILITY IN Z DIRECTION(MD)")')
  ! PERMXY 0, PERMXZ list, PERMYX, PERMYZ, PERMZX one value each, PERMZY list.
  write(*,pxv) 0d0
  write(*,px)
  write(*,pxv) 1.5d0
  write(*,pxv) 2.5d0
  write(*,pxv) 3.5d0
  write(*,px)
  write(*,'(/9X,"CF",8X,"PF"/1X,2E10.3)') (i*1d-6, i=1,7), 14.7d0
  call constants(140d0)
  call switches(140d0)
  write(*,'(/6X,"MDISP"/10X,I1)') 0
  write(*,'(/6X,"IPERM",4X,"ICPRES",6X,"ICAP",4X,"IRPERM",6X,"IHYST",6X/9X,I2,8X,I2,8X,I2,8X,I2,8X,I2)') &
      2, 0, 1, 0, 0
  write(*,'(/8X,"EPC",7X,"CPC",4X,"RIFTWO",4X,"RIFTWG",4X,"RIFTWL"/1X,5(1X,F9.5))')
  write(*,'(/8X,"RIFTWO",4X,"RIFTWG"/1X,2(1X,F9.5))') 30d0, 20d0
  call corey_sets
  write(*,'(/5X,"IPRESS",6X,"IPREC",5X,"METHSL",6X,"OMEGA"/3(9X,I2),7X,F4.1)') 1, 1, 1, 1d0
  write(*,'(/6X,"ITMAX",5X,"LEVLIT",6X,"IDGTS",8X,"NS1",8X,"NS2",5X,"ZETAIT",5X,"SRELPR"/ &
      &6X,I5,2(9X,I2),2(4X,I7),2(2X,E9.2))') 100, 0, 0, 10, 10, 1d-6, epsilon(1d0)
end subroutine
subroutine cp
  character(*), parameter :: pz = '(/6X,"PERMEABILITY IN Z DIRECTION(MD)"/1X,F10.3)'
  character(len=4) :: names(24)
  integer :: i, p, k
  call titles('CORNER-POINT TITLE LINE')
  write(*,'(/6X,"IGEOM",6X,"INUG"/8X,I3,7X,I3)') 50, 0
  write(*,'(1X,"****  PROFILE PRINTING WAS IGNORED  *****"/1X,"      (NOT A 1-D CASE, IGEOM =",I3,")")') 50
  write(*,'(/9X,"NW",1X,"WELL MODEL"/8X,I3,7X,I3//9X,"RW(FT)"/10(2X,F9.4))') 2, 1, 0.25d0, 0.35d0
  write(*,'(/1X,"WELL LOCATIONS:"/9X,"LX",8X,"LY",6X,"IDIR",3X,"LZ(FIRST)",2X,"LZ(LAST)")')
  write(*,'(7X,I4,4(6X,I4))') 1, 1, 3, 1, 2
  write(*,'(7X,I4,4(6X,I4))') 2, 2, 1, 1, 2
  ! POR a list (label alone), PERMX one value, PERMY a list, PERMZ, PERMXY one value, PERMXZ a list,
  ! PERMYZ one value; the off-diagonal components under the z label. A list leaves its value line empty.
  write(*,'(/8X,"POROSITY(FRACTION)"/1X,F10.4)')
  write(*,'(/6X,"PERMEABILITY IN X DIRECTION(MD)"/1X,F10.3)') 100d0
  write(*,'(/6X,"PERMEABILITY IN Y DIRECTION(MD)"/1X,F10.3)')
  write(*,pz) 10d0
  write(*,pz) 0d0
  write(*,pz)
  write(*,pz) 1.5d0
  write(*,'(/9X,"CF",8X,"PF"/1X,2E10.3)') 4d-6, 14.7d0
  call constants(200d0)
  write(*,*) 'VISCG,VISCO,DENG,DENO:', 0.02d0, 1.5d0, 0.8d0, 3.2d0
  call switches(200d0)
  write(*,'(/6X,"MDISP"/10X,I1)') 1
  do i = 1, 12
    write(names(2*i-1),'(A1,I0)') 'C', i
    names(2*i) = '    '
  end do
  write(*,'(/1X,"MOLECULAR DIFFUSIVITIES:"/2X,"PHASE NO.",1X,"COMPONENTS"/11X,10(2X,A4,A4))') names
  do p = 1, 3
    write(*,'(10X,I1,10(1X,F9.4))') p, (0.001d0*(12*(p-1)+k), k=1,12)
  end do
  write(*,'(/8X,"TAU"/1X,F10.3)') 2d0
  write(*,'(/1X,"PHYSICAL DISPERSIVITIES:"/2X,"PHASE NO.",4X,"ALPHAL",4X,"ALPHAT")')
  do p = 1, 3
    write(*,'(10X,I1,10(1X,F9.4))') p, 0.1d0*p, 0.01d0*p
  end do
  write(*,'(/6X,"BETAL",5X,"BETAT",5X,"ALMAX",5X,"ATMAX"/1X,F10.4,3(1X,F9.4))') 0.5d0, 0.25d0, 10d0, 5d0
  write(*,'(/6X,"IPERM",4X,"ICPRES",6X,"ICAP",4X,"IRPERM",4X,"IRTYPE",4X,"IHYST"/9X,I2,5(7X,I2))') &
      2, 1, 1, 0, 1, 0
  write(*,'(/2X,"-----               J-FUNCTION CAPILLARY PRESSURE IS CHOSEN  ----")')
  write(*,'(/8X,"EPC",7X,"CPC"/1X,2(1X,F9.5))') 2.5d0, 0.3d0
  write(*,'(/8X,"RIFTWO",4X,"RIFTWG"/1X,2(1X,F9.5))') 30d0, 20d0
  ! IRTYPE 1 brings in no region records on this grid: the Corey sets of form 0 follow.
  call corey_sets
  call solver(1.5d0)
end subroutine
subroutine solver(omega)
  double precision :: omega
  ! F4.1 has no room for an E form: a value it cannot hold is written at its own length (F0.1).
  if (abs(omega) < 99.95d0) then
    write(*,'(/5X,"IPRESS",6X,"IPREC",5X,"METHSL",6X,"OMEGA"/3(9X,I2),7X,F4.1)') 1, 1, 1, omega
  else
    write(*,'(/5X,"IPRESS",6X,"IPREC",5X,"METHSL",6X,"OMEGA"/3(9X,I2),7X,F0.1)') 1, 1, 1, omega
  end if
  write(*,'(/6X,"ITMAX",5X,"LEVLIT",6X,"IDGTS",8X,"NS1",8X,"NS2",5X,"ZETAIT",5X,"SRELPR"/ &
      &6X,I5,2(9X,I2),2(4X,I7),2(2X,E9.2))') 100, 0, 0, 10, 10, 1d-6, epsilon(1d0)
end subroutine
subroutine model(iperm, icpres, icap, irperm, irtype, ihyst)
  integer :: iperm, icpres, icap, irperm, irtype, ihyst
  write(*,'(/6X,"IPERM",4X,"ICPRES",6X,"ICAP",4X,"IRPERM",4X,"IRTYPE",4X,"IHYST"/9X,I2,5(7X,I2))') &
      iperm, icpres, icap, irperm, irtype, ihyst
  write(*,'(/2X,"----  NO CAPILLARY PRESSURE IS CHOSEN  -----")')
end subroutine
subroutine corey_layers
  ! Four phases, ICAP 0, one record per layer: two blocks per set, no C set.
  integer :: k
  call model(2, 0, 0, 1, 0, 0)
  do k = 1, 2
    write(*,'(/7X,"S1RW",5X,"S2RW1",5X,"S2RW2",6X,"S3RW",5X,"S4RW1",5X,"S4RW2"/1X,6(1X,F9.5))') &
        0.1d0+0.1d0*[0,1,2,3,4,5]+0.01d0*k
  end do
  do k = 1, 2
    write(*,'(/7X,"P1RW",6X,"P2RW",6X,"P3RW",6X,"P4RW"/1X,4(1X,F9.5))') 0.6d0+0.1d0*k+0.01d0*[1,2,3,4]
  end do
  do k = 1, 2
    write(*,'(/8X,"E1W",6X,"E2W1",6X,"E2W2",7X,"E3W",6X,"E4W1",6X,"E4W2"/1X,6(1X,F9.5))') &
        k+0.1d0*[1,2,3,4,5,6]
  end do
  call solver(10d0)
end subroutine
subroutine jerauld
  call model(6, 0, 2, 0, 0, 0)
  write(*,'(/8X,"RIFTWO",4X,"RIFTWG"/1X,2(1X,F9.5))') 25d0, 45d0
  write(*,'(/2X,"----JERALD MODEL IS CHOSEN----")')
  write(*,'(/6X,"SWMIN",6X,"SGRMAX"/1X,2(1X,E9.2))') 0.15d0, 0.3d0
  write(*,'(/6X,"SWRG",6X,"SORW",7X,"SORG",7X,"SOR"/1X,4(1X,E9.2))') 0.1d0, 0.2d0, 0.25d0, 0.12d0
  write(*,'(/7X,"CWO1",6X,"CWO4",6X,"CWO5",6X,"CWG1",6X,"CWG2",6X,"CWG3"/1X,6(1X,E9.2))') 1.1d0+0.1d0*[0,1,2,3,4,5]
  write(*,'(/7X,"COW1",6X,"COW2",6X,"COW4",6X,"COW6",6X,"COO1",6X,"COG1"/1X,6(1X,E9.2))') 2.1d0+0.1d0*[0,1,2,3,4,5]
  write(*,'(/7X,"CCG1",6X,"CCG2"/1X,2(1X,E9.2))') 0.5d0, 1.5d0
  write(*,'(/8X,"EKW",5X,"EKOCW",5X,"EKGCW"/1X,3(1X,E9.2))') 2d0, 3d0, 4d0
  write(*,'(/8X,"T11",7X,"T12",6X,"T211",6X,"T221",6X,"T212",6X,"T222"/1X,6(1X,E9.2))') &
      1d5, 0.5d0, 2d5, 0.6d0, 3d5, 0.7d0
  write(*,'(/8X,"T31",7X,"T32"/1X,2(1X,E9.2))') 4d5, 0.8d0
  call solver(100d0)
end subroutine
subroutine pairs(lab, base)
  character(len=3) :: lab
  double precision :: base
  integer :: i
  ! Labels SR1W2 SR1W3 SR2W1 SR2W3 SR3W1 SR3W2 from the prefix and the set letter.
  write(*,'(/7X,A2,"1",A1,"2",5X,A2,"1",A1,"3",5X,A2,"2",A1,"1",5X,A2,"2",A1,"3",5X,A2,"3",A1,"1",5X,A2,"3",A1,"2"/ &
      &1X,6(1X,F9.2))') (lab(1:2), lab(3:3), i=1,6), base+0.01d0*[1,2,3,4,5,6]
end subroutine
subroutine one(lab, v)
  character(*) :: lab
  double precision :: v
  write(*,'(/7X,A/1X,1X,F9.2)') lab, v
end subroutine
subroutine qvkr3p
  call model(7, 0, 1, 0, 0, 1)
  write(*,'(/8X,"RIFTWO",4X,"RIFTWG"/1X,2(1X,F9.5))') 30d0, 20d0
  write(*,'(/2X,"----QVKR3P REL PERM MODEL IS CHOSEN----")')
  call pairs('SRW', 0.1d0)
  call pairs('SRC', 0d0)
  call pairs('PRW', 0.5d0)
  call pairs('PRC', 0.6d0)
  write(*,'(/7X,"C11W2",5X,"C11W3",5X,"C12W1",5X,"C12W3",5X,"C13W1",5X,"C13W2"/1X,6(1X,F9.2))') 1d0+0.1d0*[1,2,3,4,5,6]
  write(*,'(/7X,"C11C2",5X,"C11C3",5X,"C12C1",5X,"C12C3",5X,"C13C1",5X,"C13C2"/1X,6(1X,F9.2))') 2d0+0.1d0*[1,2,3,4,5,6]
  write(*,'(/7X,"C21W2",5X,"C21W3",5X,"C22W1",5X,"C22W3",5X,"C23W1",5X,"C23W2"/1X,6(1X,F9.2))') 3d0+0.1d0*[1,2,3,4,5,6]
  write(*,'(/7X,"C21C2",5X,"C21C3",5X,"C22C1",5X,"C22C3",5X,"C23C1",5X,"C23C2"/1X,6(1X,F9.2))') 4d0+0.1d0*[1,2,3,4,5,6]
  write(*,'(/7X,"S1C",7X,"S2C",7X,"S3C"/1X,3(1X,F9.2))') 0.1d0, 0.15d0, 0.05d0
  write(*,'(/7X,"BSR1",6X,"BSR2",6X,"BSR3",7X,"ISR2P",7X,"ISR3P"/1X,3(1X,F9.2),9X,I1,9X,I1)') 0.5d0, 0.6d0, 0.7d0, 1, 0
  write(*,'(/7X,"IPR3P",5X,"IC13P",5X,"IC23P"/1X,3(6X,I3))') 101, 0, 10
  call one('PR1W3P', 0.31d0)
  call one('PR1C3P', 0.32d0)
  call one('PR3W3P', 0.33d0)
  call one('PR3C3P', 0.34d0)
  call one('C22W3P', 1.13d0)
  call one('C22C3P', 1.14d0)
  write(*,'(/8X,"T1",6X,"Tau1",6X,"T2",6X,"Tau2",6X,"T3",6X,"Tau3"/1X,6(1X,F9.1))') &
      1000d0, 0.04d0, 2000d0, 0.5d0, 3000d0, 0.6d0
  ! Digits 3 1 3: code 313 on one line; Land constants of form 0; HYSTA for the gas digit 3; the
  ! three-value water record of this model; no S1C record.
  write(*,'(/6X,"IHYSTPH1",6X,"IHYSTPH2",6X,"IHYSTPH3"/9X,I1,12X,I1,14X,I1)') 3, 1, 3
  write(*,'(1X,A,A,A)') 'WATER PHASE HYSTERESIS BY LARSEN AND SKAUGE MODEL,', 'OIL PHASE HYSTERESIS BY CARLSON MODEL,', &
      'GAS PHASE HYSTERESIS BY LARSEN AND SKAUGE MODEL'
  write(*,'(7X,"SATTOLHYST",5X,"ILAND"/7X,F9.5,10X,I1)') 0.001d0, 1
  write(*,'(/7X,"CLAND1",4X,"CLAND2",4X,"CLAND3"/1X,3(1X,F9.2))') 1.5d0, 2.5d0, 3.5d0
  write(*,'(/7X,"HYSTB1",4X,"HYSTB2",4X,"HYSTB3"/1X,3(1X,F9.2))') 0.5d0, 0.6d0, 0.7d0
  write(*,'(/7X,"HYSTA1",4X,"HYSTA2",4X,"HYSTA3"/1X,3(1X,F9.2))') 1.1d0, 1.2d0, 1.3d0
  write(*,'(/1X,"PR12P3P",5X,"C112P3P",5X,"C212P3P"/1X,F9.3,2(5X,F9.3))') 0.4d0, 1.5d0, 2.5d0
  call solver(10d0)
end subroutine
subroutine iperm8
  call model(8, 0, 0, 0, 0, 1)
  write(*,'(/6X,"IHYSTPH1",6X,"IHYSTPH2",6X,"IHYSTPH3"/9X,I1,12X,I1,14X,I1)') 0, 2, 1
  write(*,'(1X,A,A,A)') 'WATER PHASE HAS NO HYSTERESIS,', 'OIL PHASE HYSTERESIS BY FAYERS MODEL,', &
      'GAS PHASE HYSTERESIS BY CARLSON MODEL'
  write(*,'(7X,"SATTOLHYST",5X,"ILAND"/7X,F9.5,10X,I1)') 0.002d0, 0
  write(*,'(/7X,"HYSTB1",4X,"HYSTB2",4X,"HYSTB3"/1X,3(1X,F9.2))') 0.1d0, 0.2d0, 0.3d0
  write(*,'(/1X,"HYSTWET2"/1X,F9.3)') 0.35d0
  write(*,'(/7X,"S1C",7X,"S2C",7X,"S3C"/1X,3(1X,F9.2))') 0.2d0, 0.25d0, 0.3d0
  call solver(1.5d0)
end subroutine
subroutine iperm9
  call model(9, 0, 0, 0, 0, 0)
  write(*,'(/1X,"AQUIFER SEQUESTRATION OPTION IS SELECTED."/1X," WATER IS TREATED AS A COMPONENT"/ &
      &1X,"   PHASE 1 = INACTIVE WATER"/1X,"   PHASE 2 = AQUIFER/RESERVOIR WATER"/1X,"   PHASE 3 = GAS"// &
      &1X,"   COMPONENT 1 = CO2"/1X,"   COMPONENT 2 = WATER"/1X,"   COMPONENT 3+= OIL"// &
      &1X," USE S1RW=0.001 FOR PHASE 1 &"/1X,"  FOR PHASE 2 USE WATER/GAS PARAMETERS")')
  call solver(1.5d0)
end subroutine
subroutine ug_options(iperm, icap, irperm, ihyst)
  integer :: iperm, icap, irperm, ihyst
  ! Five values; ICPRES 0 writes the empty capillary heading and no banner.
  write(*,'(/6X,"IPERM",4X,"ICPRES",6X,"ICAP",4X,"IRPERM",6X,"IHYST",6X/9X,I2,8X,I2,8X,I2,8X,I2,8X,I2)') &
      iperm, 0, icap, irperm, ihyst
  write(*,'(/8X,"EPC",7X,"CPC",4X,"RIFTWO",4X,"RIFTWG",4X,"RIFTWL"/1X,5(1X,F9.5))')
  write(*,'(/8X,"RIFTWO",4X,"RIFTWG"/1X,2(1X,F9.5))') 30d0, 20d0
end subroutine
subroutine six(labels, v)
  character(len=5) :: labels(6)
  double precision :: v(6)
  write(*,'(/7X,A,5(5X,A)/1X,6(1X,F9.2))') labels, v
end subroutine
subroutine ug_qvkr3p_files
  ! Grid 20, IPERM 7, ICAP 1, IRPERM 3: every set, family and the Land constants from its file, four
  ! control volumes, each file's value m of block n being f + 0.1 m + 0.01 n.
  character(len=2) :: q(8) = ['SR', 'SR', 'PR', 'PR', 'C1', 'C1', 'C2', 'C2']
  character(len=1) :: sets(8) = ['W', 'C', 'W', 'C', 'W', 'C', 'W', 'C']
  character(len=2) :: pairs(6) = ['12', '13', '21', '23', '31', '32']
  character(len=6) :: members(6) = ['PR1W3P', 'PR1C3P', 'PR3W3P', 'PR3C3P', 'C22W3P', 'C22C3P']
  character(len=5) :: labels(6)
  integer :: f, m, n
  call ug_options(7, 1, 3, 1)
  write(*,'(/2X,"----QVKR3P REL PERM MODEL IS CHOSEN----")')
  do f = 1, 8
    do m = 1, 6
      labels(m) = q(f)//pairs(m)(1:1)//sets(f)//pairs(m)(2:2)
    end do
    do n = 1, 4
      call six(labels, f + 0.1d0*[1,2,3,4,5,6] + 0.01d0*n)
    end do
  end do
  write(*,'(/7X,"S1C",7X,"S2C",7X,"S3C"/1X,3(1X,F9.2))') 0.1d0, 0.15d0, 0.05d0
  do n = 1, 4
    write(*,'(/7X,"BSR1",6X,"BSR2",6X,"BSR3",7X,"ISR2P",7X,"ISR3P"/1X,3(1X,F9.2),9X,I1,9X,I1)') &
        9 + 0.1d0*[1,2,3] + 0.01d0*n, 0, 1
  end do
  write(*,'(/7X,"IPR3P",5X,"IC13P",5X,"IC23P"/1X,3(6X,I3))') 101, 0, 10
  do f = 1, 6
    do n = 1, 4
      call one(trim(members(f)), 9 + f + 0.01d0*n)
    end do
  end do
  write(*,'(/8X,"T1",6X,"Tau1",6X,"T2",6X,"Tau2",6X,"T3",6X,"Tau3"/1X,6(1X,F9.1))') &
      1000d0, 0.04d0, 2000d0, 0.5d0, 3000d0, 0.6d0
  ! Digits 3 2 1: code 321 on one line; Land constants block by block from "CLAND"; no HYSTA (gas
  ! digit 1); the three-value water record of this model; HYSTWET2 for the oil digit 2; no S1C record.
  write(*,'(/6X,"IHYSTPH1",6X,"IHYSTPH2",6X,"IHYSTPH3"/9X,I1,12X,I1,14X,I1)') 3, 2, 1
  write(*,'(1X,A,A,A)') 'WATER PHASE HYSTERESIS BY LARSEN AND SKAUGE MODEL,', 'OIL PHASE HYSTERESIS BY FAYERS MODEL,', &
      'GAS PHASE HYSTERESIS BY CARLSON MODEL'
  write(*,'(7X,"SATTOLHYST",5X,"ILAND"/7X,F9.5,10X,I1)') 0.002d0, 1
  do n = 1, 4
    write(*,'(/7X,"CLAND1",4X,"CLAND2",4X,"CLAND3"/1X,3(1X,F9.2))') 20 + 0.1d0*[1,2,3] + 0.01d0*n
  end do
  write(*,'(/7X,"HYSTB1",4X,"HYSTB2",4X,"HYSTB3"/1X,3(1X,F9.2))') 0.5d0, 0.6d0, 0.7d0
  write(*,'(/1X,"PR12P3P",5X,"C112P3P",5X,"C212P3P"/1X,F9.3,2(5X,F9.3))') 0.4d0, 1.5d0, 2.5d0
  write(*,'(/1X,"HYSTWET2"/1X,F9.3)') 0.35d0
  call solver(10d0)
end subroutine
subroutine ug_hysteresis
  ! Grid 30, IPERM 2, ICAP 1, IRPERM 0, the Corey sets of ug_grid30, then hysteresis digits 3 2 3.
  call ug_options(2, 1, 0, 1)
  call corey_sets
  ! Code 323 on one line; one Land record for every block; HYSTA for the gas digit 3; the two-value
  ! water record of the Corey models; HYSTWET2 for the oil digit 2; the S1C record.
  write(*,'(/6X,"IHYSTPH1",6X,"IHYSTPH2",6X,"IHYSTPH3"/9X,I1,12X,I1,14X,I1)') 3, 2, 3
  write(*,'(1X,A,A,A)') 'WATER PHASE HYSTERESIS BY LARSEN AND SKAUGE MODEL,', 'OIL PHASE HYSTERESIS BY FAYERS MODEL,', &
      'GAS PHASE HYSTERESIS BY LARSEN AND SKAUGE MODEL'
  write(*,'(7X,"SATTOLHYST",5X,"ILAND"/7X,F9.5,10X,I1)') 0.0015d0, 1
  write(*,'(/7X,"CLAND1",4X,"CLAND2",4X,"CLAND3"/1X,3(1X,F9.2))') 1.5d0, 2.5d0, 3.5d0
  write(*,'(/7X,"HYSTB1",4X,"HYSTB2",4X,"HYSTB3"/1X,3(1X,F9.2))') 0.5d0, 0.6d0, 0.7d0
  write(*,'(/7X,"HYSTA1",4X,"HYSTA2",4X,"HYSTA3"/1X,3(1X,F9.2))') 1.1d0, 1.2d0, 1.3d0
  write(*,'(/1X,"PR12P3P",5X,"E12P3P"/1X,F9.3,5X,F9.3)') 0.45d0, 2.25d0
  write(*,'(/1X,"HYSTWET2"/1X,F9.3)') 0.35d0
  write(*,'(/7X,"S1C",7X,"S2C",7X,"S3C"/1X,3(1X,F9.2))') 0.2d0, 0.25d0, 0.3d0
  call solver(10d0)
end subroutine
end program
