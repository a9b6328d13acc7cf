! The expected echoes of tests/decks/ug_grid30 and tests/decks/cp_lattice, written by gfortran from the
! record layouts of the two readers:
!   gfortran ug_cp_echo_oracle.f90 -o oracle && ./oracle ug > ../decks/ug_grid30/EXPECTED.ECH
!   ./oracle cp > ../decks/cp_lattice/EXPECTED.ECH
program oracle
implicit none
character(len=8) :: which
call get_command_argument(1, which)
if (which == 'ug') call ug
if (which == 'cp') call cp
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
  write(*,'(/7X,"S1RW",5X,"S2RW1",5X,"S2RW2",6X,"S3RW",5X/1X,6(1X,F9.5))') 0.1d0, 0.2d0, 0.05d0, 0.15d0
  write(*,'(/7X,"S1RC",5X,"S2RC1",5X,"S2RC2",6X,"S3RC"/1X,6(1X,F9.5))') 0.01d0, 0.02d0, 0.03d0, 0.04d0
  write(*,'(/7X,"P1RW",6X,"P2RW",6X,"P3RW"/1X,4(1X,F9.5))') 0.5d0, 0.8d0, 0.9d0
  write(*,'(/7X,"P1RC",6X,"P2RC",6X,"P3RC"/1X,4(1X,F9.5))') 0.6d0, 0.85d0, 0.95d0
  write(*,'(/8X,"E1W",6X,"E2W1",6X,"E2W2",7X,"E3W",6X/1X,6(1X,F9.5))') 2d0, 2.5d0, 3d0, 1.5d0
  write(*,'(/8X,"E1C",6X,"E2C1",6X,"E2C2",7X,"E3C"/1X,6(1X,F9.5))') 1d0, 1.1d0, 1.2d0, 1.3d0
  write(*,'(/8X,"T11",7X,"T12",6X,"T211",6X,"T221",6X,"T212",6X,"T222"/1X,6(1X,E9.2))') &
      1d3, 2d3, 3d3, 4d3, 5d3, 6d3
  write(*,'(/8X,"T31",7X,"T32"/1X,2(1X,E9.2))') 7d3, 8d3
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
      2, 1, 1, 0, 5, 0
  write(*,'(/2X,"-----               J-FUNCTION CAPILLARY PRESSURE IS CHOSEN  ----")')
  write(*,'(/8X,"EPC",7X,"CPC"/1X,2(1X,F9.5))') 2.5d0, 0.3d0
  write(*,'(/8X,"RIFTWO",4X,"RIFTWG"/1X,2(1X,F9.5))') 30d0, 20d0
end subroutine
end program
