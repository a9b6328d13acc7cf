! The expected records of the store-file and history-report tests of tests/output, written by gfortran
! from the record layouts of the two files and the fixture values of store_history_fixtures.hpp (the
! same formulas in the same order of operations). For each case a line "@<name>", then the records.
!   gfortran -ffree-line-length-none -o oracle store_history_oracle.f90 && ./oracle > store_history_oracle.out
! The test StoreHistoryOracle.CommittedOutputMatchesGfortran rebuilds and compares when gfortran is present.
module fixture_values
  implicit none
contains
  ! Value i of the quantity numbered id: magnitudes from 1e-4 to 1e4, some negative, a tiny one
  ! (three-digit exponent) and a zero.
  real(8) function val(id, i)
    integer :: id, i, e
    real(8), parameter :: pw(9) = [1d-4, 1d-3, 1d-2, 1d-1, 1d0, 1d1, 1d2, 1d3, 1d4]
    e = mod(id * 7 + i * 3, 9) + 1
    val = (dble(id) + dble(i) * 0.0123456789d0) / 3d0 * pw(e)
    if (mod(id + i, 3) == 0) val = -val
    if (mod(id, 5) == 0 .and. i == 1) val = 1d-120 * (dble(id) + 0.5d0)
    if (mod(id, 7) == 0 .and. i == 2) val = 0d0
  end function

  integer function ival(id, i)
    integer :: id, i
    ival = mod(7 * i + id, 5) - 1
  end function

  subroutine mark(name)
    character(*) :: name
    write(*, '(A)') '@' // name
  end subroutine
end module

module store_file
  use fixture_values
  implicit none
contains
  subroutine blk(id, n)
    integer :: id, n, i
    write(*, '(1(1X,4(E22.14,3X)))') (val(id, i), i = 1, n)
  end subroutine

  subroutine iblk(id, n)
    integer :: id, n, i
    write(*, '(1(1X,10(I4,1X)))') (ival(id, i), i = 1, n)
  end subroutine

  ! One stored state of nb blocks, np phases, nc components with the process switches.
  subroutine store_case(name, nb, np, nc, ifosw, iflagt, nctr, ifplyt, ifoam, ifoamx, poroeon, nx, ny, nz)
    character(*) :: name
    integer :: nb, np, nc, ifosw, iflagt, nctr, ifplyt, ifoam, ifoamx, poroeon, nx, ny, nz
    integer :: nc1, p, k, t, i, nnod
    nc1 = nc + 1
    call mark(name)
    write(*, '(1X,"TIME       (DAYS)              (PV)",/,2(1X,E22.14))') val(210, 1), val(210, 2)
    write(*, '(1X,"PRESSURES")')
    call blk(1, nb)
    write(*, '(1X,"PHASE SATURATIONS")')
    do p = 1, np
      call blk(10 + p, nb)
    end do
    write(*, '(1X,"PHASE MOLAR DENSITIES")')
    do p = 1, np
      call blk(20 + p, nb)
    end do
    write(*, '(1X,"PHASE MASS DENSITIES")')
    do p = 1, np
      call blk(30 + p, nb)
    end do
    write(*, '(1X,"NUMBER OF MOLES IN EACH PHASE")')
    do p = 1, np
      call blk(40 + p, nb)
    end do
    write(*, '(1X,"NUMBER OF MOLES IN EACH GRID BLOCK")')
    call blk(50, nb)
    write(*, '(1X,"NUMBER OF COMPONENTS",/,1X,I5)') nc
    do k = 1, nc
      call blk(60 + k, nb)
    end do
    write(*, '(1X,"COMPONENT MOLES IN EACH GRID BLOCK")')
    do k = 1, nc1
      call blk(70 + k, nb)
    end do
    if (ifosw == 1) then
      write(*, '(1X,"AQUEOUS PHASE COMPONENT MOLES IN EACH ","GRID BLOCK")')
      do k = 1, nc1
        call blk(80 + k, nb)
      end do
      write(*, '(1X,"AQUEOUS PHASE EQ. WATER MOLE FRS. IN EACH ","GRID BLOCK")')
      call blk(90, nb)
    end if
    write(*, '(1X,"ORIGINAL WATER IN PLACE (MOLES).",/,1X,E22.14)') val(100, nc1)
    write(*, '(1X,"ORIGINAL HYDROCARBONS IN PLACE (MOLES).",/,1(1X,4(E22.14,3X)))') (val(100, i), i = 1, nc)
    write(*, '(1X,"WATER IN PLACE (MOLES).",/,1X,E22.14,3X)') val(101, nc1)
    write(*, '(1X,"HYDROCARBONS IN PLACE (MOLES).",/,1(1X,4(E22.14,3X)))') (val(101, i), i = 1, nc)
    write(*, '(1X,"NET WATER PROD, CUM WATER INJ, AND CUM ","WATER PROD (MOLES).",/,1X,4(E22.14,3X))') &
        val(102, nc1), val(103, nc1), val(104, nc1)
    write(*, '(1X,"NET HYDROCARBON PRODUCTION (MOLES).",/,1(1X,4(E22.14,3X)))') (val(102, i), i = 1, nc)
    write(*, '(1X,"CUMULATIVE HYDROCARBON INJECTION (MOLES).",/,1(1X,4(E22.14,3X)))') (val(103, i), i = 1, nc)
    write(*, '(1X,"CUMULATIVE HYDROCARBON PRODUCTION (MOLES).",/,1(1X,4(E22.14,3X)))') (val(104, i), i = 1, nc)
    write(*, '(1X,"ORIGINAL OIL (STB) AND GAS (MSCF) IN PLACE",/,1(1X,4(E22.14,3X)))') val(105, 1), val(105, 2)
    write(*, '(1X,"INITIAL PORE VOLUME (BBL)",/,1(1X,4(E22.14,3X)))') val(106, 1)
    write(*, '(1X,"HYDROCARBON PHASE COMPOSITION:")')
    if (ifosw == 1) then
      do k = 1, nc
        call blk(120 + k, nb)
      end do
      call blk(160, nb)
    end if
    do p = 2, np
      do k = 1, nc
        call blk(110 + 10 * p + k, nb)
      end do
    end do
    write(*, '(1X,"PHASE NUMBER FOR GRID BLOCKS")')
    call iblk(1, nb)
    write(*, '(1X,"FLASH INDEX FOR GRID BLOCKS")')
    call iblk(2, nb)
    write(*, '(1X,"PHASE MOLAR FRACTION, L-V VALUE (FRACTION)")')
    do p = 2, np
      call blk(170 + p, nb)
    end do
    write(*, '(1X,"CUMULATIVE SURFACE PRODUCTION OF WATER(STB)",1X,"OIL(STB) AND GAS(SCF)",/,1(1X,4(E22.14,3X)))') &
        (val(180, i), i = 1, 3)
    write(*, '(1X,"PHASE COMPRESSIBILITY FACTORS")')
    do p = 2, np
      call blk(190 + p, nb)
    end do
    write(*, '(1X,"TRACKING COMPONENT COMPOSITIONS IN EACH PHASE")')
    do p = 2, np
      call blk(200 + p, nb)
    end do
    if (iflagt == 1) then
      write(*, '(1X,"ORIGINAL TRACER IN PLACE.",/,1(1X,4(E22.14,3X)))') (val(220, t), t = 1, nctr)
      write(*, '(1X,"TRACER IN PLACE.",/,1(1X,4(E22.14,3X)))') (val(221, t), t = 1, nctr)
      write(*, '(1X,"NET TRACER PRODUCTION.",/,1(1X,4(E22.14,3X)))') (val(222, t), t = 1, nctr)
      write(*, '(1X,"CUMULATIVE TRACER INJECTION.",/,1(1X,4(E22.14,3X)))') (val(223, t), t = 1, nctr)
      write(*, '(1X,"CUMULATIVE TRACER PRODUCTION.",/,1(1X,4(E22.14,3X)))') (val(224, t), t = 1, nctr)
      write(*, '(1X,"TRACER CONC.: ")')
      do p = 1, np
        do t = 1, nctr
          call blk(230 + 10 * p + t, nb)
        end do
      end do
      write(*, '(1X,"TOTAL TRACERS")')
      do t = 1, nctr
        call blk(270 + t, nb)
      end do
      write(*, '(1X,"TRACER ADSORPTIONS")')
      do t = 1, nctr
        call blk(280 + t, nb)
      end do
      write(*, '(1X,"SALINITY DEPENDENT COF. FOR TRACER ADSORPTIONS")')
      do t = 1, nctr
        call blk(290 + t, nb)
      end do
      if (ifplyt == 1) then
        write(*, '(1X,"PERMEABILITY REDUCTION FACTOR FOR POLYMER SOLUTION")')
        call blk(300, nb)
      end if
    end if
    if (ifoam == 1 .or. ifoam == 2) then
      write(*, '(1X,"FLAG FOR FOAM EXISTENCE",/,1X,I5)') ifoamx
      if (ifoamx == 1) then
        write(*, '(1X,"FOAM TRACKING FLAG FOR EACH BLOCK")')
        call iblk(3, nb)
        if (ifoam == 1) then
          write(*, '(1X,"RELATIVE MOBILITY OF GAS-FOAM PHASE")')
          call blk(310, nb)
          write(*, '(1X,"VISCOSITY OF GAS-FOAM PHASE")')
          call blk(311, nb)
        end if
      end if
    else if (ifoam == 3) then
      write(*, '(1X,"FOAM TRACKING FLAG FOR EACH BLOCK")')
      call iblk(3, nb)
      write(*, '(1X,"FOAM TEXTURE")')
      write(*, '(1(1X,4(E18.6,3X)))') (val(312, i), i = 1, nb)
      write(*, '(1X,"VISCOSITY OF GAS-FOAM PHASE")')
      call blk(313, nb)
    end if
    if (poroeon == 1) then
      nnod = (nx + 1) * (ny + 1) * (nz + 1)
      write(*, '(1X,"DISPLACEMENT")')
      call blk(320, 3 * nnod)
      write(*, '(1X,"INITIAL DISPLACEMENT")')
      call blk(321, 3 * nnod)
      write(*, '(1X,"REFERENCE PRESSURE")')
      call blk(322, nb)
      write(*, '(1X,"REFERENCE POROSITY")')
      call blk(323, nb)
      write(*, '(1X,"DIRICHLET B.C. RELATED LOAD")')
      call blk(324, 3 * nnod)
    end if
  end subroutine
end module

module history_report
  use fixture_values
  implicit none
  character(len=70), parameter :: title = 'REPORT FIXTURE OF THE OUTPUT TESTS'
  character(len=14), parameter :: banner = '-v2013_12'
  character(len=14), parameter :: phname(3) = [character(len=14) :: 'AQUEOUS', 'OLEIC', 'GASEOUS']
  character(len=8), parameter :: cnames(12) = [character(len=8) :: 'CO2', 'METHANE', 'ETHANE', 'PROPANE', &
      'IBUTANE', 'NBUTANE', 'IPENTANE', 'NPENTANE', 'HEXANE', 'HEPTANE+', 'DECANE+', 'C20+']
  character(len=8), parameter :: namet(2) = [character(len=8) :: '  TRACE1', '  TRACE2']
  character(len=8), parameter :: trunitc(2) = [character(len=8) :: '     PPM', '   DPM/L']
  character(len=8), parameter :: trunitq(2) = [character(len=8) :: '     LBM', '     DPM']
contains
  ! The history report of nhist records of the history fixture (store_history_fixtures.hpp).
  subroutine history_case(name, nc, nhist, iaquif, iflagt, nctr, nw, idir, lx, ly, lzf, lzl, nwcompl, iwtype)
    character(*) :: name
    integer :: nc, nhist, iaquif, iflagt, nctr, nw, idir(nw), lx(nw), ly(nw), lzf(nw), lzl(nw), nwcompl(nw), iwtype(nw)
    integer :: i, k, t, j, p, l, first, last
    real(8) :: tt, vv
    call mark(name)
    write(*, '(1X,"---------------------",/,1X,"MRX-CO2",A14,/,1X,"---------------------",/,1X,17A4,A2,/,/,11X,"NC",10X,"NW",/,11X,I2,10X,I2)') &
        banner, (title(4 * i - 3:4 * i), i = 1, 17), title(69:70), nc, nw
    do i = 1, nc
      write(*, '(1X,A4,A4)') cnames(i)(1:4), cnames(i)(5:8)
    end do
    write(*, '(/,1X,"NO. OF PRINTS",/,7X,I6,/,7X,"NUMBER",2X,"TIME(DAYS)",4X,"DT(DAYS)",3X,"TIME(PV)",5X,"DT(PV)")') nhist
    do k = 1, nhist
      write(*, '(7X,I6,4(1X,E11.4))') k, (val(400, i + 4 * k), i = 1, 4)
    end do
    write(*, '(/,1X,"CUMULATIVE HYDROCARBON COMPONENT ","INJECTION (MOLES):",/,1X,10(4X,A4,A4))') &
        (cnames(i)(1:4), cnames(i)(5:8), i = 1, nc)
    do k = 1, nhist
      write(*, '(1X,10(1X,E11.4))') (val(401, i + 20 * k), i = 1, nc)
    end do
    write(*, '(/,1X,"CUMULATIVE HYDROCARBON COMPONENT ","PRODUCTION (MOLES):",/,1X,10(4X,A4,A4))') &
        (cnames(i)(1:4), cnames(i)(5:8), i = 1, nc)
    do k = 1, nhist
      write(*, '(1X,10(1X,E11.4))') (val(402, i + 20 * k), i = 1, nc)
    end do
    if (iaquif == 1) then
      write(*, '(/,1X,"HYDROCARBON RECOVERIES ARE SUSPECT (IAQUIF=1):",/,1X,10(4X,A4,A4))') &
          (cnames(i)(1:4), cnames(i)(5:8), i = 1, nc)
    else
      write(*, '(/,1X,"HYDROCARBON COMPONENT RECOVERIES (FRACTION):",/,1X,10(4X,A4,A4))') &
          (cnames(i)(1:4), cnames(i)(5:8), i = 1, nc)
    end if
    do k = 1, nhist
      write(*, '(1X,10(1X,E11.4))') (val(403, i + 20 * k), i = 1, nc)
    end do
    if (iaquif == 1) then
      write(*, '(/,1X,"WATER DATA (STB) IS SUSPECT (IAQUIF=1):",/,3X,"TIME(DAYS)",4X,"TIME(PV)",3X,"CUM. INJ.",2X,"CUM. PROD.")')
    else
      write(*, '(/,1X,"WATER DATA (STB):",/,3X,"TIME(DAYS)",4X,"TIME(PV)",3X,"CUM. INJ.",2X,"CUM. PROD.")')
    end if
    do k = 1, nhist
      write(*, '(2X,10(E11.4,1X))') tt(k), vv(k), val(404, k), val(405, k)
    end do
    if (iaquif == 1) then
      write(*, '(/,1X,"TOTAL SURFACE PRODUCTION RATES (IAQUIF=1):",/,3X,"TIME(DAYS)",3X,"TIME(PV)",1X,"WATER(STB/D)",1X,"WATER(STB/D)",2X,"GAS(SCF/D)")')
    else
      write(*, '(/,1X,"TOTAL SURFACE PRODUCTION RATES:",/,3X,"TIME(DAYS)",3X,"TIME(PV)",1X,"WATER(STB/D)",2X,"OIL(STB/D)",2X,"GAS(SCF/D)")')
    end if
    do k = 1, nhist
      write(*, '(2X,10(E11.4,1X))') tt(k), vv(k), (-val(406, p + 3 * k), p = 1, 3)
    end do
    if (iaquif == 1) then
      write(*, '(/,1X,"CUMULATIVE SURFACE PRODUCTION (IAQUIF=1):",/,3X,"TIME(DAYS)",4X,"TIME(PV)",2X,"WATER(STB)",2X,"WATER(STB)",4X,"GAS(SCF)")')
    else
      write(*, '(/,1X,"CUMULATIVE SURFACE PRODUCTION:",/,3X,"TIME(DAYS)",4X,"TIME(PV)",2X,"WATER(STB)",4X,"OIL(STB)",4X,"GAS(SCF)")')
    end if
    do k = 1, nhist
      write(*, '(2X,10(E11.4,1X))') tt(k), vv(k), (-val(407, p + 3 * k), p = 1, 3)
    end do
    if (iaquif == 1) then
      write(*, '(/,1X,"OIL RECOVERY (FRACTION),",1X,"TOTAL GOR (MSCF/STB),",1X,"AND TOTAL WOR (STB/STB) DATA IS SUSPECT (IAQUIF=1),",1X,"AVG. RES. PRESSURE (PSIA):",/,3X,"TIME(DAYS)",3X,"TIME(PV)",5X,"RECOVERY",12X,"GOR",12X,"WOR",7X,"PRESSURE")')
    else
      write(*, '(/,1X,"OIL RECOVERY (FRACTION),",1X,"TOTAL GOR (MSCF/STB),",1X,"TOTAL WOR (STB/STB), AVG. RES. PRESSURE (PSIA):",/,3X,"TIME(DAYS)",3X,"TIME(PV)",5X,"RECOVERY",12X,"GOR",12X,"WOR",7X,"PRESSURE")')
    end if
    do k = 1, nhist
      write(*, '(2X,E11.4,E11.4,5(E13.6,2X))') tt(k), vv(k), val(408, k), val(410, k), val(411, k), val(412, k), val(409, k)
    end do
    write(*, '(/,1X,"EFFLUENT CONCENTRATION (FRACTION): ",/,3X,"TIME(DAYS)",4X,"TIME(PV)",10(4X,A4,A4))') &
        (cnames(i)(1:4), cnames(i)(5:8), i = 1, nc)
    do k = 1, nhist
      write(*, '(2X,10(E11.4,1X))') tt(k), vv(k), (val(413, i + 20 * k), i = 1, nc)
    end do
    write(*, '(/,1X,"AVERAGE RESERVOIR PRESSURE (PSI):",/,3X,"TIME(DAYS)",4X,"TIME(PV)",4X,"PRESSURE")')
    do k = 1, nhist
      write(*, '(2X,10(E11.4,1X))') tt(k), vv(k), val(412, k)
    end do
    write(*, '(/,1X,"HYDROCARBON COMPONENT ","INJECTION RATES (SCF/D):",/,3X,"TIME(DAYS)",4X,"TIME(PV)",10(4X,A4,A4))') &
        (cnames(i)(1:4), cnames(i)(5:8), i = 1, nc)
    do k = 1, nhist
      write(*, '(2X,10(E11.4,1X))') tt(k), vv(k), (val(414, i + 20 * k), i = 1, nc)
    end do
    do j = 1, nw
      if (iwtype(j) >= 0) cycle
      if (iaquif == 1) then
        write(*, '(/,1X,"SURFACE RATES (IAQUIF=1) FOR WELL NUMBER:",I4,2X,"(PRODUCER)",/,3X,"TIME(DAYS)",3X,"TIME(PV)",1X,"WATER(STB/D)",2X,"OIL(STB/D)",2X,"GAS(SCF/D)")') j
      else
        write(*, '(/,1X,"SURFACE RATES FOR WELL NUMBER:",I4,2X,"(PRODUCER)",/,3X,"TIME(DAYS)",3X,"TIME(PV)",1X,"WATER(STB/D)",2X,"OIL(STB/D)",2X,"GAS(SCF/D)")') j
      end if
      do k = 1, nhist
        write(*, '(2X,10(E11.4,1X))') tt(k), vv(k), (val(421, p + 3 * k + 10 * j), p = 1, 3)
      end do
    end do
    if (iflagt == 1) then
      write(*, '(/,1X,"CUMULATIVE AMOUNT OF TRACER ","INJECTED:",/,9X,"TIME",8X,"TIME",10(4X,A4,A4))') &
          (namet(t)(1:4), namet(t)(5:8), t = 1, nctr)
      write(*, '(7X,"(DAYS)",8X,"(PV)",10(4X,A4,A4))') (trunitq(t)(1:4), trunitq(t)(5:8), t = 1, nctr)
      do k = 1, nhist
        write(*, '(1X,10(1X,E11.4))') tt(k), vv(k), (val(415, t + 20 * k), t = 1, nctr)
      end do
      write(*, '(/,1X,"CUMULATIVE AMOUNT OF TRACER ","PRODUCED:",/,9X,"TIME",8X,"TIME",10(4X,A4,A4))') &
          (namet(t)(1:4), namet(t)(5:8), t = 1, nctr)
      write(*, '(7X,"(DAYS)",8X,"(PV)",10(4X,A4,A4))') (trunitq(t)(1:4), trunitq(t)(5:8), t = 1, nctr)
      do k = 1, nhist
        write(*, '(1X,10(1X,E11.4))') tt(k), vv(k), (val(416, t + 20 * k), t = 1, nctr)
      end do
      do j = 1, nw
        if (iwtype(j) >= 0) cycle
        do p = 1, 3
          if (p == 1) write(*, '(/,1X,"PRODUCED TRACER CONCENTRATION IN PHASE 1 = ",A14,/,1X,"WELL NUMBER ",I2,/,9X,"TIME",8X,"TIME",10(4X,A4,A4))') &
              phname(p), j, (namet(t)(1:4), namet(t)(5:8), t = 1, nctr)
          if (p == 2) write(*, '(/,1X,"PRODUCED TRACER CONCENTRATION IN PHASE 2 = ",A14,/,1X,"WELL NUMBER ",I2,/,9X,"TIME",8X,"TIME",10(4X,A4,A4))') &
              phname(p), j, (namet(t)(1:4), namet(t)(5:8), t = 1, nctr)
          if (p == 3) write(*, '(/,1X,"PRODUCED TRACER CONCENTRATION IN PHASE 3 = ",A14,/,1X,"WELL NUMBER ",I2,/,9X,"TIME",8X,"TIME",10(4X,A4,A4))') &
              phname(p), j, (namet(t)(1:4), namet(t)(5:8), t = 1, nctr)
          write(*, '(7X,"(DAYS)",8X,"(PV)",10(4X,A4,A4))') (trunitc(t)(1:4), trunitc(t)(5:8), t = 1, nctr)
          do k = 1, nhist
            write(*, '(2X,10(E11.4,1X))') tt(k), vv(k), (val(416 + p, j + 2 * t + 10 * k), t = 1, nctr)
          end do
        end do
      end do
    end if
    do j = 1, nw
      if (idir(j) == 4) then
        first = 1
        last = nwcompl(j)
      else
        first = lzf(j)
        last = lzl(j)
      end if
      if (idir(j) == 1) write(*, '(/,1X,"FLOWING PRESSURE FOR WELL NUMBER: ",I4,3X,"; Y-Z LOCATION FOR WELL PARALLEL TO X-AXIS: (",I4,",",I4,")",/,1X,"WELL CONSTRAINT INDEX:",I3)') &
          j, lx(j), ly(j), iwtype(j)
      if (idir(j) == 2) write(*, '(/,1X,"FLOWING PRESSURE FOR WELL NUMBER: ",I4,3X,"; X-Z LOCATION FOR WELL PARALLEL TO Y-AXIS: (",I4,",",I4,")",/,1X,"WELL CONSTRAINT INDEX:",I3)') &
          j, lx(j), ly(j), iwtype(j)
      if (idir(j) == 3) write(*, '(/,1X,"FLOWING PRESSURE FOR WELL NUMBER: ",I4,3X,"; X-Y LOCATION FOR WELL PARALLEL TO Z-AXIS: (",I4,",",I4,")",/,1X,"WELL CONSTRAINT INDEX:",I3)') &
          j, lx(j), ly(j), iwtype(j)
      if (idir(j) == 4) write(*, '(/,1X,"FLOWING PRESSURE FOR WELL NUMBER: ",I4,3X,"; X-Y LOCATION FOR DEV. WELL    : (",I4,",",I4,")",/,1X,"WELL CONSTRAINT INDEX:",I3)') &
          j, lx(j), ly(j), iwtype(j)
      write(*, '(/,9X,"TIME",8X,"TIME",5X,"WELL BLOCK#",/,7X,"(DAYS)",8X,"(PV)",7X,20(I3,11X))') (l, l = first, last)
      do k = 1, nhist
        write(*, '(2X,E11.4,1X,E11.4,3X,20(E13.6,1X))') tt(k), vv(k), (val(420, l + 30 * k + 100 * j), l = first, last)
      end do
    end do
  end subroutine
end module

real(8) function tt(k)
  use fixture_values
  integer :: k
  tt = val(400, 1 + 4 * k)
end function

real(8) function vv(k)
  use fixture_values
  integer :: k
  vv = val(400, 3 + 4 * k)
end function

program store_history_oracle
  use store_file
  use history_report
  implicit none
  call store_case('store_plain', 5, 3, 2, 0, 0, 0, 0, 2, 0, 0, 5, 1, 1)
  call store_case('store_processes', 5, 3, 2, 1, 1, 2, 1, 1, 1, 0, 5, 1, 1)
  call store_case('store_foam3_geomech', 2, 2, 1, 0, 0, 0, 0, 3, 1, 1, 2, 1, 1)
  call history_case('history_12_components', 12, 2, 1, 1, 2, 2, [4, 3], [1, 2], [1, 3], [3, 2], [4, 3], [25, 0], [1, -1])
  call history_case('history_empty', 2, 0, 0, 0, 0, 1, [1], [2], [1], [1], [2], [0], [-2])
end program
