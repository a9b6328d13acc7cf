! The expected records of the report tests of tests/output, written by gfortran from the record
! layouts of the reports and the fixture values of tests/output/report_fixtures.hpp (the same formulas
! in the same order of operations). For each case a line "@<name>", then the records of the case.
!   gfortran -ffree-line-length-none -o report_oracle report_oracle.f90 && ./report_oracle > report_oracle.out
! The test ReportOracle.CommittedOutputMatchesGfortran rebuilds and compares when gfortran is present.
module grid_tables
  implicit none
  integer :: igeom, nx, ny, nz
contains
  ! Block number of cell (i, j, l): y fastest, then z, then x.
  integer function iblk(i, j, l)
    integer :: i, j, l
    iblk = j + (l - 1) * ny + (i - 1) * ny * nz
  end function

  subroutine numbers(label, n)
    character(*) :: label
    integer :: n, j, k
    write(*, '(1X,A5,10(8X,I4))') label, (j, j = 1, min(10, n))
    do j = 11, n, 10
      write(*, '(14X,I4,8X,I4,8X,I4,8X,I4,8X,I4,8X,I4,8X,I4,8X,I4,8X,I4,8X,I4,4X)') (k, k = j, min(j + 9, n))
    end do
  end subroutine

  subroutine row(lab, v)
    integer :: lab, i, k
    real(8) :: v(:)
    write(*, '(1X,I5,10(1X,E11.5))') lab, (v(i), i = 1, min(10, size(v)))
    do i = 11, size(v), 10
      write(*, '(7X,E11.5,9(1X,E11.5))') (v(k), k = i, min(i + 9, size(v)))
    end do
  end subroutine

  ! The layer tables of the per-block values v(1..nb) (grid type 23: one table along z).
  subroutine layers(v)
    real(8) :: v(:)
    integer :: i, l, m
    if (igeom == 23) then
      call numbers('LZ/LX', nz)
      do i = 1, nx
        call row(i, v((i - 1) * nz + 1:i * nz))
      end do
      return
    end if
    do l = 1, nz
      write(*, '(1X,"LZ = ",I4)') l
      call numbers('LX/LY', ny)
      do i = 1, nx
        m = iblk(i, 1, l)
        call row(i, v(m:m + ny - 1))
      end do
    end do
  end subroutine

  ! The node-layer tables of a lattice of a x b x c points, point (i, j, l) = j + (l-1) b + (i-1) b c.
  subroutine lattice(v, a, b, c)
    real(8) :: v(:)
    integer :: a, b, c, i, j, k, l, m
    do l = 1, c
      write(*, '(1X,"LZ = ",I4)') l
      write(*, '(1X,"LX/LY",10(11X,I4))') (j, j = 1, min(10, b))
      do j = 11, b, 10
        write(*, '(14X,I4,11X,I4,11X,I4,11X,I4,11X,I4,11X,I4,11X,I4,11X,I4,11X,I4,11X,I4,4X)') (k, k = j, min(j + 9, b))
      end do
      do i = 1, a
        m = j_first(i, l)
        write(*, '(1X,I5,10(1X,E14.5E4))') i, (v(k), k = m, m + min(10, b) - 1)
        do j = 11, b, 10
          write(*, '(7X,E14.5E4,9(1X,E14.5E4))') (v(k), k = m + j - 1, m + min(j + 9, b) - 1)
        end do
      end do
    end do
  contains
    integer function j_first(i, l)
      integer :: i, l
      j_first = 1 + (l - 1) * b + (i - 1) * b * c
    end function
  end subroutine

  subroutine mark(name)
    character(*) :: name
    write(*, '(A)') '@' // name
  end subroutine
end module

module reports
  use grid_tables
  implicit none
  character(len=14), parameter :: phname(4) = [character(len=14) :: 'AQUEOUS', 'OLEIC', 'GASEOUS', 'SECOND LIQUID']
  character(len=70), parameter :: title = 'REPORT FIXTURE OF THE OUTPUT TESTS'
  character(len=14), parameter :: banner = '-v2013_12'

contains

  ! ---------------------------------------------------------------------------------------------
  ! Layer slices A(., j, k) of A(n, j, k) = (n - 10) / 4 * j - k, and node tables.
  subroutine layer_cases()
    real(8) :: v(44)
    integer :: n
    do n = 1, 44
      v(n) = (n - 10) * 0.25d0 * 2 - 3
    end do
    call mark('layers_31_2x11x2')
    igeom = 31; nx = 2; ny = 11; nz = 2
    call layers(v)
    call mark('layers_21_2x10x1')
    igeom = 21; nx = 2; ny = 10; nz = 1
    call layers(v(1:20))
    call mark('layers_23_2x1x12')
    igeom = 23; nx = 2; ny = 1; nz = 12
    call layers(v(1:24))
    call mark('layers_b_50_2x11x1')
    igeom = 50; nx = 2; ny = 11; nz = 1
    call layers(v(1:22))
  end subroutine

  subroutine nodal_case()
    real(8) :: v(44)
    integer :: m
    do m = 1, 44
      v(m) = (m - 7) * 1.5d-3 * 2
    end do
    call mark('nodal_1x10x1')
    call lattice(v, 2, 11, 2)
  end subroutine

  ! ---------------------------------------------------------------------------------------------
  ! The table report of the 2 x 3 x 2 fixture (report_fixtures.hpp, table_fixture). mode 1: every
  ! flag of the due row 1 and every option on; mode 2: the row of flags 2 in MPROMFR and MPRPRO, no
  ! injection yet; mode 3: the rows used up (NXTPR = NPR + 1).
  subroutine table_case(name, mode)
    character(*) :: name
    integer :: mode
    integer, parameter :: nb = 12, np = 3, nc = 11, nc1 = 12, nctr = 2, nw = 2
    character(len=8), parameter :: cname(nc1) = [character(len=8) :: 'CO2', 'METHANE', 'ETHANE', 'PROPANE', &
        'IBUTANE', 'NBUTANE', 'IPENTANE', 'NPENTANE', 'HEXANE', 'HEPTANE+', 'DECANE+', 'WATER']
    character(len=8), parameter :: namet(nctr) = [character(len=8) :: '  TRACE1', '  TRACE2']
    character(len=8), parameter :: trunitc(nctr) = [character(len=8) :: '     PPM', '   DPM/L']
    character(len=8), parameter :: trunitq(nctr) = [character(len=8) :: '     LBM', '     DPM']
    integer, parameter :: iunit(nctr) = [1, 2]
    real(8), parameter :: a1adt(nctr) = [0.5d0, 0d0], a2adt(nctr) = [0d0, 0d0]
    real(8) :: pv(nb), pres(nb), sat(nb, np), omfr(nb, nc), xph(nb, np, nc), relprm(nb, np), viscph(nb, np)
    real(8) :: denm(nb, np), denmas(nb, np), pcap(nb, 4), iftph(nb, 4), trconc2(nb, np, nctr), trconc(nb, np, nctr)
    real(8) :: trads(nb, nctr), rkpoly(nb), pmoles(nb, np), cumpph(3), disp(36, 3), strcell(nb, 6), xwaq(nb)
    real(8) :: buf(nb), co2amt(nb, np), co2tot(np), r, s, x, q, a, prodtrc(np, nctr), wden(nw, np), vals(13)
    logical :: present(nb, np)
    integer :: iphind(nb), n, p, k, t, j, w, c, l, i, pairs(2, 5), npairs
    integer :: mp, msat, mind, momfr, mpmfr, mpro, mrates, medisp, mestrs, flag(7)
    real(8) :: time, dt, pvinj, dtpv
    ! Wells: 1 a completion-list injector, 2 a producer along z in column (2, 3).
    integer, parameter :: idir(nw) = [4, 3], lx(nw) = [1, 2], ly(nw) = [1, 3], lzf(nw) = [1, 1], lzl(nw) = [2, 2]
    integer, parameter :: iwtype(nw) = [1, -1]
    integer :: iwcblk(2, nw)
    real(8) :: pwcleq(nw, 2), qwcl(nw, 2), wcompf(nw, 2, nc1), qwcomp(nw, nc1), qtw(nw), qwph(nw, 3), qwaq(nw, nc1)
    real(8) :: gorw(nw), worw(nw), trprod(nw, 3, nctr)
    real(8), parameter :: eps10 = 1d-10, ppm = 1d6
    real(8) :: litperft3, cm3perft3, ft3perbbl, densws, mw, cw, pstd, pw
    integer, parameter :: isolu = 1, ifosw = 1, iperm = 6, iflagt = 1, ifplyt = 1
    integer :: iaquif, poroeon

    litperft3 = dble(28.316847); cm3perft3 = dble(28316.847); ft3perbbl = dble(5.6146)
    densws = 3.5d0; mw = 18.015d0; cw = 3d-6; pstd = 14.7d0; pw = 3000d0
    igeom = 31; nx = 2; ny = 3; nz = 2

    do n = 1, nb
      pv(n) = 100d0 + 10d0 * n
      pres(n) = 3000d0 + 12.5d0 * n
      sat(n, 1) = 0.2d0 + 0.01d0 * n
      sat(n, 2) = 0.5d0 - 0.02d0 * n
      sat(n, 3) = 1d0 - sat(n, 1) - sat(n, 2)
      do k = 1, nc
        omfr(n, k) = 0.01d0 * k + 0.001d0 * n
      end do
      do p = 1, np
        do k = 1, nc
          xph(n, p, k) = 0.001d0 * k + 0.01d0 * p + 0.0001d0 * n
        end do
        relprm(n, p) = 0.1d0 * p + 0.01d0 * n
        viscph(n, p) = 0.5d0 * p + 0.001d0 * n
        denm(n, p) = 0.1d0 * p + 0.002d0 * n
        denmas(n, p) = 10d0 * p + 0.5d0 * n
        pmoles(n, p) = 5d0 + n + p
        do t = 1, nctr
          trconc2(n, p, t) = 1d-6 * (n + 10 * p + 100 * t)
        end do
      end do
      pcap(n, 1) = -(1.5d0 + 0.25d0 * n); pcap(n, 2) = 0d0; pcap(n, 3) = 2d0 + 0.5d0 * n; pcap(n, 4) = 9d0
      iftph(n, 1) = 20d0 + n; iftph(n, 2) = 0d0; iftph(n, 3) = 5d0 + 0.1d0 * n; iftph(n, 4) = 0d0
      do t = 1, nctr
        trads(n, t) = 0.01d0 * n + t
      end do
      rkpoly(n) = 1d0 + 0.1d0 * n
      xwaq(n) = 0.9d0 + 0.001d0 * n
      present(n, 1) = .true.
      present(n, 2) = mod(n, 3) /= 0
      present(n, 3) = mod(n, 2) == 0
      do c = 1, 6
        strcell(n, c) = 100d0 * c + n
      end do
    end do
    xph(5, 3, 1) = 5d-13
    do n = 1, 36
      do c = 1, 3
        disp(n, c) = 1d-3 * n * c - 0.02d0
      end do
    end do
    cumpph = [-1000.5d0, -2500.25d0, -3.0d6]
    flag = [1, 1, 1, 0, 0, 1, 1]

    do w = 1, nw
      do k = 1, 2
        iwcblk(k, w) = iblk(lx(w), ly(w), k)
      end do
    end do
    iwcblk(1, 1) = 1; iwcblk(2, 1) = 2
    do k = 1, 2
      pwcleq(1, k) = 4000d0 + k
      pwcleq(2, k) = 2000.5d0 + k
      qwcl(1, k) = 100d0 * k
      qwcl(2, k) = -(50d0 * k)
      do c = 1, nc1
        wcompf(1, k, c) = 10d0 * k + c
        wcompf(2, k, c) = -(k + 0.1d0 * c)
      end do
    end do
    do c = 1, nc1
      qwcomp(1, c) = 30d0 + 2 * c
      qwcomp(2, c) = -(c + 0.5d0)
      qwaq(1, c) = 0d0
      qwaq(2, c) = -(0.25d0 * c)
    end do
    qwcomp(2, nc1) = -20d0
    qtw = [300d0, -150d0]
    gorw = [0d0, 1.25d0]; worw = [0d0, 0.5d0]
    qwph(1, :) = [0d0, 0d0, 0d0]
    qwph(2, :) = [-150d0, -300d0, -375000d0]
    do t = 1, nctr
      do p = 1, 3
        trprod(1, p, t) = 0d0
        trprod(2, p, t) = -1d-3 * p * t
      end do
    end do
    wden = 0d0
    wden(2, 2) = 50d0; wden(2, 3) = 0.05d0

    iaquif = 1; poroeon = 1
    time = 365.25d0; dt = 15.5d0; pvinj = 0.125d0; dtpv = 0.0078125d0
    mp = 1; msat = 1; mind = 1; momfr = 1; mpmfr = 1; mpro = 1; mrates = 1; medisp = 1; mestrs = 1
    if (mode == 2) then
      mp = 0; msat = 0; mind = 0; momfr = 2; mpmfr = 0; mpro = 2; mrates = 0
      pvinj = 0d0; iaquif = 0; poroeon = 0
    else if (mode == 3) then
      mp = 0; msat = 0; mind = 0; momfr = 0; mpmfr = 0; mpro = 0; mrates = 0; medisp = 0; mestrs = 0
    end if

    call mark(name)
    ! 1. Time header.
    if (pvinj < eps10) then
      write(*, '(/,"1","TIME:      ",F20.10," DAYS",/,1X,"TIME STEP: ",F20.10," DAYS")') time, dt
    else
      write(*, '(/,"1","TIME:      ",F20.10," DAYS  ( ",F20.10," PV )",/,1X,"TIME STEP: ",F20.10," DAYS  ( ",F20.10," PV )")') &
          time, pvinj, dt, dtpv
    end if
    ! 2. Reciprocal of the total pore volume.
    s = 0d0
    do n = 1, nb
      s = s + pv(n)
    end do
    r = 1d0 / s
    ! 3. Pressure.
    if (mp == 1) then
      s = 0d0
      do n = 1, nb
        s = s + pres(n) * pv(n)
      end do
      write(*, '(/,1X,"AVERAGE RESERVOIR PRESSURE(PSIA): ",E20.10,/,1X,"PRESSURE (PSIA)")') r * s
      call layers(pres)
    end if
    ! 4. Saturations.
    if (msat == 1) then
      do j = 1, np
        s = 0d0
        do n = 1, nb
          s = s + sat(n, j) * pv(n)
        end do
        write(*, '(/,1X,"AVERAGE SATURATION OF PHASE ",I3," = ",A14," : ",E20.10,/,1X,"SATURATIONS OF PHASE ",I3," = ",A14)') &
            j, phname(j), r * s, j, phname(j)
        call layers(sat(:, j))
      end do
    end if
    ! 5. Phase-state codes, rebuilt from the presence flags (IPERM = 6).
    if (mind == 1) then
      do n = 1, nb
        iphind(n) = 0
        if (present(n, 1)) iphind(n) = 1
        do p = 2, 3
          if (present(n, p)) iphind(n) = 10 * iphind(n) + p
        end do
      end do
      write(*, '(/,2X,"BLOCK NO.",6X,"PHASE INDEX",4X)')
      do n = 1, nb
        write(*, '(/,3X,I5,12X,I5)') n, iphind(n)
      end do
    else
      do n = 1, nb
        iphind(n) = 0
        if (present(n, 1)) iphind(n) = 1
        do p = 2, 3
          if (present(n, p)) iphind(n) = 10 * iphind(n) + p
        end do
      end do
    end if
    ! 6. Overall compositions.
    if (momfr == 1) then
      do k = 1, nc
        write(*, '(/,1X,"OVERALL COMPOSITION OF COMPONENT ",I3," = ",A4,A4)') k, cname(k)(1:4), cname(k)(5:8)
        call layers(omfr(:, k))
      end do
    end if
    ! 7. Tracer adsorptions.
    if (momfr > 0 .and. iflagt == 1) then
      do t = 1, nctr
        if (a1adt(t) > 0d0 .or. a2adt(t) > 0d0) then
          write(*, '(/,1X,"TRACER ",I5," ADSORPTIONS (",A4,A4,")")') t, trunitq(t)(1:4), trunitq(t)(5:8)
          call layers(trads(:, t))
        end if
      end do
    end if
    ! 8. Phase compositions from phase 1 (IFOSW = ISOLU = 1), then the tracer concentrations.
    if (mpmfr == 1) then
      do j = 1, np
        do k = 1, nc
          write(*, '(/,1X,"PHASE COMPOSITION OF COMPONENT ",I3," = ",A4,A4,2X,"IN PHASE ",I3," = ",A14)') &
              k, cname(k)(1:4), cname(k)(5:8), j, phname(j)
          call layers(xph(:, j, k))
        end do
      end do
      do j = 1, np
        do t = 1, nctr
          do n = 1, nb
            if (iunit(t) == 1) trconc(n, j, t) = trconc2(n, j, t) * ppm
            if (iunit(t) == 2) trconc(n, j, t) = trconc2(n, j, t) * denmas(n, j) / litperft3
          end do
        end do
      end do
      do j = 1, np
        do t = 1, nctr
          write(*, '(/,1X,"CONCENTRATION OF TRACER#",I3," = ",A4,A4,2X,"IN PHASE",I3," = ",A14,2X,"(",A4,A4,")")') &
              t, namet(t)(1:4), namet(t)(5:8), j, phname(j), trunitc(t)(1:4), trunitc(t)(5:8)
          call layers(trconc(:, j, t))
        end do
      end do
    end if
    ! 9. Phase properties, capillary pressures and interfacial tensions of the pairs.
    if (mpro == 1) then
      do j = 1, np
        write(*, '(/,1X,"RELATIVE PERMEABILITY OF PHASE ",I3," = ",A14)') j, phname(j)
        call layers(relprm(:, j))
      end do
      do j = 1, np
        write(*, '(/,1X,"VISCOSITY (CP) OF PHASE ",I3," = ",A14)') j, phname(j)
        call layers(viscph(:, j))
        write(*, '(/,1X,"MOLAR DENSITY (LB-MOL/CU FT) OF PHASE ",I3," = ",A14)') j, phname(j)
        call layers(denm(:, j))
        write(*, '(/,1X,"MASS DENSITY (LBM/CU FT) OF PHASE ",I3," = ",A14)') j, phname(j)
        call layers(denmas(:, j))
      end do
      if (flag(1) == 1) then
        call pair_rule(flag, pairs, npairs)
        do i = 1, npairs
          write(*, '(/,1X,"CAPILLARY PRESSURE (PSI) BETWEEN PHASES ",I3," = ",A14," AND ",I3," = ",A14)') &
              pairs(1, i), phname(pairs(1, i)), pairs(2, i), phname(pairs(2, i))
          call pair_values(pcap, pairs(:, i), iphind, buf)
          call layers(buf)
        end do
        do i = 1, npairs
          write(*, '(/,1X,"INTERFACIAL TENSION (DYNES/CM) BETWEEN PHASES ",I3," = ",A14," AND ",I3," = ",A14)') &
              pairs(1, i), phname(pairs(1, i)), pairs(2, i), phname(pairs(2, i))
          call pair_values(iftph, pairs(:, i), iphind, buf)
          call layers(buf)
        end do
      end if
    end if
    ! 10. Polymer.
    if (mpro > 0 .and. ifplyt == 1) then
      write(*, '(/,1X,"POLYMER PERMEABILITY REDUCTION FACTOR ")')
      call layers(rkpoly)
    end if
    ! 11. Wells.
    if (mrates == 1) then
      do w = 1, nw
        if (idir(w) == 3) write(*, '(/,1X,"WELL NUMBER: ",I4,3X,"; X-Y LOCATION FOR WELL PARALLEL TO Z-AXIS: (",I4,",",I4,")",' &
            // '/,1X,"WELL CONSTRAINT INDEX:",I3)') w, lx(w), ly(w), iwtype(w)
        do k = lzf(w), lzl(w)
          write(*, '(1X,"PWF(PSI): ",E16.8,5X,"(WELL BLOCK  NO. ",I3,")")') pwcleq(w, k), k
        end do
        if (iwtype(w) < 0) then
          write(*, '(/,1X,"GOR(MSCF/STB):       ",E20.10,/,1X,"WOR(STB/STB):        ",E20.10,/,/,1X,A14,"RATE(STB/DAY): ",' &
              // 'E20.10,/,1X,A14,"RATE(STB/DAY): ",E20.10,/,1X,A14,"RATE(SCF/DAY): ",E20.10)') &
              gorw(w), worw(w), phname(1), abs(qwph(w, 1)), phname(2), abs(qwph(w, 2)), phname(3), abs(qwph(w, 3))
        end if
        write(*, '(/,1X,"FLOW RATE (MOLES/DAY)",/,18X,"HYDROCARBON COMPONENTS:",/,1X,"LAYER #","      TOTAL",' &
            // '11(2X,A4,A4),/,16X,11(2X,A4,A4))') (cname(c)(1:4), cname(c)(5:8), c = 1, nc1)
        do k = lzf(w), lzl(w)
          vals(1) = abs(qwcl(w, k))
          ! The completion rates of gas solubility hold the dissolved moles already: split only those
          ! of oil dissolution.
          if (ifosw == 1 .and. isolu == 0 .and. iwtype(w) < 0 .and. qwcomp(w, nc1) < 0d0) then
            n = iwcblk(k, w)
            do c = 1, nc
              vals(1 + c) = abs(xph(n, 1, c) * wcompf(w, k, nc1) + wcompf(w, k, c))
            end do
            vals(1 + nc1) = abs(wcompf(w, k, nc1) * xwaq(n))
          else
            do c = 1, nc1
              vals(1 + c) = abs(wcompf(w, k, c))
            end do
          end if
          write(*, '(5X,I3,1X,12(E10.3),/,17X,12(E10.3))') k, vals
        end do
        vals(1) = abs(qtw(w))
        do c = 1, nc1
          if ((ifosw == 1 .or. isolu == 1) .and. iwtype(w) < 0 .and. qwcomp(w, nc1) < 0d0) then
            vals(1 + c) = abs(qwaq(w, c))
          else
            vals(1 + c) = abs(qwcomp(w, c))
          end if
        end do
        write(*, '(5X,"SUM",1X,12(E10.3),/,17X,12(E10.3))') vals
        if (iflagt == 1 .and. iwtype(w) < 0) then
          wden(w, 1) = densws * mw * (1d0 + cw * (pstd - pw))
          do t = 1, nctr
            prodtrc(:, t) = 0d0
            do p = 1, np
              q = qwph(w, p)
              if (p <= 2) q = q * ft3perbbl
              if (q < -eps10) then
                a = trprod(w, p, t)
                if (iunit(t) == 1) prodtrc(p, t) = ppm * a / (q * wden(w, p))
                if (iunit(t) == 2) prodtrc(p, t) = a / (q * litperft3)
                if (iunit(t) == 3) prodtrc(p, t) = a / (q * cm3perft3)
              end if
            end do
          end do
          do j = 1, np
            write(*, '(/,1X,"PRODUCED TRACER CONCENTRATION IN PHASE",I3," = ",A14)') j, phname(j)
            write(*, '(5X,11(2X,A4,A4))') (namet(t)(1:4), namet(t)(5:8), t = 1, nctr)
            write(*, '(5X,11(2X,A4,A4))') (trunitc(t)(1:4), trunitc(t)(5:8), t = 1, nctr)
            write(*, '(5X,12(E10.3))') (prodtrc(j, t), t = 1, nctr)
          end do
        end if
      end do
    end if
    ! 12. Cumulative surface production.
    write(*, '(/,1X,"CUMULATIVE ",A14," PRODUCTION(STB): ",E20.10,/,1X,"CUMULATIVE ",A14," PRODUCTION(STB): ",E20.10,' &
        // '/,1X,"CUMULATIVE ",A14," PRODUCTION(SCF): ",E20.10)') &
        phname(1), abs(cumpph(1)), phname(2), abs(cumpph(2)), phname(3), abs(cumpph(3))
    ! 13. CO2 of the aquifer option.
    if (iaquif == 1) then
      co2tot = 0d0
      do n = 1, nb
        do j = 1, np
          x = xph(n, j, 1)
          if (x < 1d-12) x = 0d0
          co2amt(n, j) = pmoles(n, j) * 19.958399534225464d0 * x / 1000d0
          co2tot(j) = co2tot(j) + co2amt(n, j)
        end do
      end do
      a = co2tot(1) + co2tot(2)
      write(*, '(/,1X,"TOTAL CO2 IN AQUEOUS PHASE (Ton & BCF)  :  ",E20.10,3X,E20.10,/,' &
          // '1X,"TOTAL CO2 IN   GAS   PHASE (Ton & BCF)  :  ",E20.10,3X,E20.10)') &
          a, a * 19.009540557861328d0, co2tot(3), co2tot(3) * 19.009540557861328d0
    end if
    ! 14. Geomechanics: nodal displacements, cell stresses.
    if (poroeon == 1) then
      if (medisp == 1) then
        write(*, '(/,1X,A)') 'X-DISPLACEMENT (INCH)'
        call lattice(disp(:, 1), nx + 1, ny + 1, nz + 1)
        write(*, '(/,1X,A)') 'Y-DISPLACEMENT (INCH)'
        call lattice(disp(:, 2), nx + 1, ny + 1, nz + 1)
        write(*, '(/,1X,A)') 'Z-DISPLACEMENT (INCH)'
        call lattice(disp(:, 3), nx + 1, ny + 1, nz + 1)
      end if
      if (mestrs == 1) then
        write(*, '(/,1X,A)') 'XX-STRESS (PSI)'
        call lattice(strcell(:, 1), nx, ny, nz)
        write(*, '(/,1X,A)') 'YY-STRESS (PSI)'
        call lattice(strcell(:, 2), nx, ny, nz)
        write(*, '(/,1X,A)') 'ZZ-STRESS (PSI)'
        call lattice(strcell(:, 3), nx, ny, nz)
        write(*, '(/,1X,A)') 'XY-STRESS (PSI)'
        call lattice(strcell(:, 4), nx, ny, nz)
        write(*, '(/,1X,A)') 'XZ-STRESS (PSI)'
        call lattice(strcell(:, 5), nx, ny, nz)
        write(*, '(/,1X,A)') 'YZ-STRESS (PSI)'
        call lattice(strcell(:, 6), nx, ny, nz)
      end if
    end if
  end subroutine

  ! The pairs of the capillary-pressure and interfacial-tension tables of the table and contour
  ! reports from the print flags f(1..7).
  subroutine pair_rule(f, pairs, n)
    integer :: f(7), pairs(2, 5), n
    n = 0
    if (f(7) /= 0) call add(1, 2)
    if (f(5) == 1) then
      if (f(6) == 1) call add(1, 4)
      if (f(7) /= 0) call add(2, 3)
      if (f(7) /= 0) call add(2, 4)
      if (f(6) == 1) call add(3, 4)
    else if (f(4) == 1) then
      if (f(6) == 1) call add(1, 4)
      if (f(7) /= 0) call add(2, 4)
    else if (f(3) == 1) then
      call add(1, 3)
      if (f(7) /= 0) call add(2, 3)
    else if (f(2) == 1) then
      if (f(7) /= 0) call add(2, 3)
    end if
  contains
    subroutine add(i, j)
      integer :: i, j
      n = n + 1
      pairs(1, n) = i
      pairs(2, n) = j
    end subroutine
  end subroutine

  ! The value of phase pair (i, j) of src in the blocks whose phase-state code holds the pair.
  subroutine pair_values(src, pair, code, out)
    real(8) :: src(:, :), out(:)
    integer :: pair(2), code(:), n, col
    logical :: holds
    out = 0d0
    do n = 1, size(out)
      holds = .false.
      col = 1
      select case (10 * pair(1) + pair(2))
      case (12)
        holds = any(code(n) == [12, 123, 124, 1234]); col = 1
      case (13)
        holds = code(n) == 13; col = 1
      case (14)
        holds = any(code(n) == [14, 134]); col = 1
      case (23)
        holds = any(code(n) == [123, 1234]); col = 3
      case (24)
        holds = any(code(n) == [124, 1234]); col = 4
      case (34)
        holds = code(n) == 134; col = 3
      end select
      if (holds) out(n) = src(n, col)
    end do
  end subroutine

  ! ---------------------------------------------------------------------------------------------
  ! Contour head: 23 x 2 x 3 blocks, two wells along z and one completion-list well, two contour rows.
  subroutine contour_head_case()
    integer, parameter :: nct = 2, nw = 3
    real(8) :: tct(nct), dx(23), dy(2), dz(3)
    integer :: flags(5, nct), i
    integer, parameter :: idir(nw) = [3, 3, 4], lx(nw) = [1, 23, 4], ly(nw) = [1, 2, 5]
    integer, parameter :: lzf(nw) = [1, 2, 1], lzl(nw) = [3, 3, 6]
    nx = 23; ny = 2; nz = 3
    tct = [30.5d0, 1.0d7]
    flags(:, 1) = [1, 1, 0, 1, 0]
    flags(:, 2) = [0, 0, 12, 0, 1]
    do i = 1, nx
      dx(i) = 10d0 + 0.5d0 * i
    end do
    dy = [100d0, 200.25d0]
    dz = [5d0, 10d0, 15.125d0]
    call mark('contour_head')
    call con_head(title, nx, ny, nz, nx * ny * nz, 3, 3, nw, nct, tct, flags, dx, dy, dz, idir, lx, ly, lzf, lzl)
  end subroutine

  subroutine con_head(run_title, nx_, ny_, nz_, nb, np, nc, nw, nct, tct, flags, dx, dy, dz, idir, lx, ly, lzf, lzl)
    character(len=70) :: run_title
    integer :: nx_, ny_, nz_, nb, np, nc, nw, nct, flags(:, :), idir(:), lx(:), ly(:), lzf(:), lzl(:), i
    real(8) :: tct(:), dx(:), dy(:), dz(:)
    write(*, '(1X,"---------------------",/,1X,"MRX-CO2",A14,/,1X,"---------------------")') banner
    write(*, '(1X,A70)') run_title
    write(*, '(9X,"NX",8X,"NY",8X,"NZ",8X,"NB",8X,"NP",8X,"NC",8X,"NW",/,6X,7(I5,5X))') nx_, ny_, nz_, nb, np, nc, nw
    write(*, '(8X,"NCT",/,8X,I3)') nct
    write(*, '(9X,"TCT(D)",3X,"MCTP",4X,"MCTSAT",3X,"MCTOMFR",3X,"MCTPMFR",4X,"MCTPRO")')
    do i = 1, nct
      write(*, '(1X,F11.3,10(9X,I1))') tct(i), flags(:, i)
    end do
    write(*, '(4X,"DELTA X")')
    write(*, '(1X,10F10.4)') dx
    write(*, '(4X,"DELTA Y")')
    write(*, '(1X,10F10.4)') dy
    write(*, '(4X,"DELTA Z")')
    write(*, '(1X,10F10.4)') dz
    do i = 1, nw
      select case (idir(i))
      case (1)
        write(*, '(/,3X,"WELL NO.",8X,"LY",8X,"LZ",2X,"1ST WELL BLK",2X,"LAST WELL BLK")')
      case (2)
        write(*, '(/,3X,"WELL NO.",8X,"LX",8X,"LZ",2X,"1ST WELL BLK",2X,"LAST WELL BLK")')
      case (3)
        write(*, '(/,3X,"WELL NO.",8X,"LX",8X,"LY",2X,"1ST WELL BLK",2X,"LAST WELL BLK")')
      end select
      write(*, '(1X,5I10)') i, lx(i), ly(i), lzf(i), lzl(i)
    end do
  end subroutine

  ! The head of the bundled example deck: 10 x 10 x 3 blocks of 50 x 50 x 10 ft, two wells along z.
  subroutine contour_head_example()
    real(8) :: dx(10), dy(10), dz(3), tct(1)
    integer :: flags(5, 1)
    character(len=70) :: t
    t = 'GAS INJECTION INTO A SIX-COMPONENT VOLATILE OIL, PENG-ROBINSON EOS'
    dx = 50d0; dy = 50d0; dz = 10d0; tct = 730d0
    flags(:, 1) = [1, 1, 1, 0, 0]
    call mark('contour_head_example')
    call con_head(t, 10, 10, 3, 300, 3, 6, 2, 1, tct, flags, dx, dy, dz, [3, 3], [1, 10], [1, 10], [1, 1], [3, 3])
  end subroutine

  ! ---------------------------------------------------------------------------------------------
  ! Contour report of the 5 x 5 x 1 fixture (contour_fixture): mode 1 the due row 1 with every
  ! section; mode 2 the rows used up in a foam run.
  subroutine contour_case(name, mode)
    character(*) :: name
    integer :: mode
    integer, parameter :: nb = 25, np = 3, nc = 3, nctr = 2
    character(len=8), parameter :: cname(nc + 1) = [character(len=8) :: '  CO2', '  C1', '  C10', '  H2O']
    character(len=8), parameter :: namet(nctr) = [character(len=8) :: '  TRACE1', '  TRACE2']
    character(len=8), parameter :: trunitc(nctr) = [character(len=8) :: '     PPM', '   DPM/L']
    character(len=8), parameter :: trunitq(nctr) = [character(len=8) :: '     LBM', '     DPM']
    integer, parameter :: iunit(nctr) = [1, 2]
    real(8), parameter :: a1adt(nctr) = [0d0, 0d0], a2adt(nctr) = [0d0, 0.25d0]
    real(8) :: pres(nb), sat(nb, np), omfr(nb, nc), xph(nb, np, nc), xwaq(nb), relprm(nb, np), viscph(nb, np)
    real(8) :: denm(nb, np), denmas(nb, np), pcap(nb, 4), iftph(nb, 4), pmoles(nb, np), trconc2(nb, np, nctr)
    real(8) :: trconc(nb, np, nctr), trads(nb, nctr), rkpoly(nb), foamrf(nb), co2amt(nb, np), co2tot(np), x, a, buf(nb)
    integer :: iphind(nb), n, p, j, t, k, pairs(2, 5), npairs, flag(7), f(5)
    real(8) :: litperft3
    litperft3 = dble(28.316847)
    do n = 1, nb
      pres(n) = 1500d0 + 2.5d0 * n
      xwaq(n) = 0.95d0 + 0.001d0 * n
      rkpoly(n) = 1d0 + 0.02d0 * n
      foamrf(n) = 1d0 + 0.5d0 * n
      iphind(n) = 12
      if (mod(n, 2) == 0) iphind(n) = 123
      do p = 1, np
        sat(n, p) = 0.1d0 * p + 0.005d0 * n
        relprm(n, p) = 0.05d0 * p + 0.01d0 * n
        viscph(n, p) = 0.3d0 * p + 0.01d0 * n
        denm(n, p) = 0.2d0 * p + 0.003d0 * n
        denmas(n, p) = 20d0 * p + 0.25d0 * n
        pmoles(n, p) = 100d0 * p + 7d0 * n
        do k = 1, nc
          xph(n, p, k) = 0.002d0 * k + 0.1d0 * p + 0.0005d0 * n
        end do
        do t = 1, nctr
          trconc2(n, p, t) = 1d-6 * (n + p + t)
        end do
      end do
      do k = 1, nc
        omfr(n, k) = 0.2d0 * k + 0.001d0 * n
      end do
      pcap(n, 1) = -0.5d0 * n; pcap(n, 2) = 0d0; pcap(n, 3) = 0.25d0 * n; pcap(n, 4) = 0d0
      iftph(n, 1) = 30d0 - 0.5d0 * n; iftph(n, 2) = 0d0; iftph(n, 3) = 2d0 + 0.125d0 * n; iftph(n, 4) = 0d0
      do t = 1, nctr
        trads(n, t) = 0.5d0 * t + 0.01d0 * n
      end do
    end do
    trconc2(1, 1, 2) = 1d0
    denmas(1, 1) = 62.4d0
    xph(3, 1, 1) = 5d-13
    flag = [1, 1, 0, 0, 0, 0, 1]
    f = [1, 2, 1, 3, 1]
    if (mode == 2) f = 0

    call mark(name)
    write(*, '(/,5X,"TIME(D)",2X,"DISP. PV",/,1X,F11.3,1X,F9.5)') 91.25d0, 0.0625d0
    if (f(1) > 0) then
      write(*, '(/,2X,"DUMMY NO.",/,10X,"0",/,2X,"DUMMY NO.",/,10X,"0")')
      write(*, '(1X,"PRESSURE (PSIA)")')
      write(*, '(1X,10F10.4)') pres
    end if
    if (f(2) > 0) then
      do p = 1, np
        call section_phase(p, 'SATURATION', sat(:, p), 1)
      end do
    end if
    if (f(3) > 0) then
      do j = 1, nc
        write(*, '(/,2X,"DUMMY NO.",/,1X,I10)') 0
        write(*, '(2X,"COMP. NO.",/,1X,I10," = ",A4,A4)') j, cname(j)(1:4), cname(j)(5:8)
        write(*, '(1X,"OVERALL MOLE FRACTION IN NONAQUEOUS PHASES")')
        write(*, '(1X,10F10.4)') omfr(:, j)
      end do
      ! The aquifer option.
      co2tot = 0d0
      do n = 1, nb
        do p = 1, np
          x = xph(n, p, 1)
          if (x < 1d-12) x = 0d0
          co2amt(n, p) = pmoles(n, p) * 19.958399534225464d0 * x / 1000d0
          co2tot(p) = co2tot(p) + co2amt(n, p)
        end do
      end do
      call section_phase(1, 'CO2 AMOUNT IN INACTIVE AQUEOUS PHASE (Ton)', co2amt(:, 1), 2)
      call section_phase(2, 'CO2 AMOUNT IN AQUEOUS PHASE (Ton)', co2amt(:, 2), 2)
      call section_phase(3, 'CO2 AMOUNT IN GAS PHASE (Ton)', co2amt(:, 3), 2)
      a = co2tot(1) + co2tot(2)
      write(*, '(/,1X,"TOTAL CO2 IN AQUEOUS PHASE (Ton & BCF)  : ",E20.10,3X,E20.10,/,' &
          // '1X,"TOTAL CO2 IN   GAS   PHASE (Ton & BCF)  : ",E20.10,3X,E20.10)') &
          a, a * 19.009540557861328d0, co2tot(3), co2tot(3) * 19.009540557861328d0
      do t = 1, nctr
        if (a1adt(t) > 0d0 .or. a2adt(t) > 0d0) then
          write(*, '(/,2X,"DUMMY NO.",/,1X,I10)') 0
          write(*, '(2X,"TRACER NO.",/,1X,I10," = ",A4,A4)') t, namet(t)(1:4), namet(t)(5:8)
          write(*, '(1X,"TRACER ADSORPTIONS (",A4,A4,")")') trunitq(t)(1:4), trunitq(t)(5:8)
          write(*, '(1X,10F10.4)') trads(:, t)
        end if
      end do
    end if
    if (f(4) > 0) then
      ! IFOSW = ISOLU = 1: phase 1 over the components and water.
      do j = 1, nc + 1
        write(*, '(/,2X,"PHASE NO.",/,1X,I10," = ",A14)') 1, phname(1)
        write(*, '(2X,"COMP. NO.",/,1X,I10," = ",A4,A4)') j, cname(j)(1:4), cname(j)(5:8)
        write(*, '(1X,"PHASE MOLE FRACTION")')
        if (j == nc + 1) then
          write(*, '(1X,10G12.4)') xwaq
        else
          write(*, '(1X,10G12.4)') xph(:, 1, j)
        end if
      end do
      do p = 2, np
        do j = 1, nc
          write(*, '(/,2X,"PHASE NO.",/,1X,I10," = ",A14)') p, phname(p)
          write(*, '(2X,"COMP. NO.",/,1X,I10," = ",A4,A4)') j, cname(j)(1:4), cname(j)(5:8)
          write(*, '(1X,"PHASE MOLE FRACTION")')
          write(*, '(1X,10G12.4)') xph(:, p, j)
        end do
      end do
      do p = 1, np
        do t = 1, nctr
          do n = 1, nb
            if (iunit(t) == 1) trconc(n, p, t) = trconc2(n, p, t) * 1d6
            if (iunit(t) == 2) trconc(n, p, t) = trconc2(n, p, t) * denmas(n, p) / litperft3
          end do
        end do
      end do
      do p = 1, np
        do t = 1, nctr
          write(*, '(/,2X,"PHASE NO.",/,1X,I10," = ",A14)') p, phname(p)
          write(*, '(2X,"TRACER NO.",/,1X,I10," = ",A4,A4)') t, namet(t)(1:4), namet(t)(5:8)
          write(*, '(1X,"TRACER CONCENTRATION",A4,A4)') trunitc(t)(1:4), trunitc(t)(5:8)
          write(*, '(10(1X,E12.5))') trconc(:, p, t)
        end do
      end do
    end if
    if (f(5) > 0) then
      do p = 1, np
        call section_phase(p, 'RELATIVE PERMEABILITY', relprm(:, p), 1)
      end do
      do p = 1, np
        call section_phase(p, 'VISCOSITY (CP)', viscph(:, p), 1)
      end do
      do p = 1, np
        call section_phase(p, 'MOLAR DENSITY (LB-MOL/CU FT)', denm(:, p), 1)
      end do
      do p = 1, np
        call section_phase(p, 'MASS DENSITY (LBM/CU FT)', denmas(:, p), 1)
      end do
      if (flag(1) == 1) then
        call pair_rule(flag, pairs, npairs)
        do k = 1, npairs
          call pair_values(pcap, pairs(:, k), iphind, buf)
          call section_pair(10 * pairs(1, k) + pairs(2, k), 'CAPILLARY PRESSURE (PSI)', buf)
        end do
        do k = 1, npairs
          call pair_values(iftph, pairs(:, k), iphind, buf)
          call section_pair(10 * pairs(1, k) + pairs(2, k), 'INTERFACIAL TENSION (DYNES/CM)', buf)
        end do
      end if
      ! Polymer: the factor under the polymer tracer 2.
      write(*, '(/,2X,"DUMMY NO.",/,1X,I10)') 0
      write(*, '(2X,"TRACER NO.",/,1X,I10," = ",A4,A4)') 2, namet(2)(1:4), namet(2)(5:8)
      write(*, '(1X,"POLYMER PERMEABILITY REDUCTION FACTOR")')
      write(*, '(1X,10F10.4)') rkpoly
    end if
    ! Foam.
    write(*, '(/,2X,"DUMMY NO.",/,10X,"0",/,2X,"DUMMY NO.",/,10X,"0")')
    write(*, '(1X,"FOAM RESISTANCE FACTOR (1.0 MEANS NO FOAM)")')
    write(*, '(1X,10F10.2)') foamrf
  contains
    ! A section with the phase identifier of phase p: layout 1 F10.4, 2 G10.2.
    subroutine section_phase(p, text, v, layout)
      integer :: p, layout
      character(*) :: text
      real(8) :: v(:)
      write(*, '(/,2X,"PHASE NO.",/,1X,I10," = ",A14)') p, phname(p)
      write(*, '(2X,"DUMMY NO.",/,1X,I10)') 0
      write(*, '(1X,A)') text
      if (layout == 1) then
        write(*, '(1X,10F10.4)') v
      else
        write(*, '(10(1X,G10.2))') v
      end if
    end subroutine
    subroutine section_pair(code, text, v)
      integer :: code
      character(*) :: text
      real(8) :: v(:)
      write(*, '(/,2X,"PHASES ",/,1X,I10)') code
      write(*, '(2X,"DUMMY NO.",/,1X,I10)') 0
      write(*, '(1X,A)') text
      write(*, '(1X,10F10.4)') v
    end subroutine
  end subroutine

  ! ---------------------------------------------------------------------------------------------
  ! Profiles of the 1-D grid type 12, DX = 10, 20, 30, 40 (profile_fixture).
  subroutine profile_head(np, nc)
    integer :: np, nc
    write(*, '(1X,"---------------------",/,1X,"MRX-CO2",A14,/,1X,"---------------------",/,1X,A70)') banner, title
    write(*, '(4X,"NX",8X,"NY",8X,"NZ",8X,"NB",8X,"NP",8X,"NC",8X,"NW",/,1X,7(I5,5X))') 4, 1, 1, 4, np, nc, 1
  end subroutine

  subroutine positions(pos)
    real(8) :: pos(4), d(4), l, h
    integer :: i
    d = [10d0, 20d0, 30d0, 40d0]
    l = 0d0
    do i = 1, 4
      l = l + d(i)
    end do
    h = 0.5d0 / l
    pos(1) = d(1) * h
    do i = 2, 4
      pos(i) = pos(i - 1) + (d(i - 1) + d(i)) * h
    end do
  end subroutine

  ! Pressure, saturations, compositions and tracer tables; then the property tables.
  subroutine profile_np3()
    integer, parameter :: nb = 4, np = 3, nc = 20, nctr = 2
    real(8) :: pos(nb), pres(nb), sat(nb, np), omfr(nb, nc), xph(nb, np, nc), trconc2(nb, np, nctr), denmas(nb, np)
    real(8) :: trconc(nb, 3, nctr)
    character(len=8) :: cname(nc)
    character(len=8), parameter :: namet(nctr) = [character(len=8) :: '  TRACE1', '  TRACE2']
    character(len=8), parameter :: trunitc(nctr) = [character(len=8) :: '     PPM', '   DPM/L']
    integer, parameter :: iunit(nctr) = [1, 2]
    integer :: b, p, k, t, flag(7)
    real(8) :: litperft3
    litperft3 = dble(28.316847)
    do k = 1, nc
      write(cname(k), '("COMP",I2.2,"  ")') k
    end do
    call positions(pos)
    trconc = 0d0
    do b = 1, nb
      pres(b) = 2500d0 + 100.25d0 * b
      do p = 1, np
        sat(b, p) = 0.25d0 * p - 0.01d0 * b
        denmas(b, p) = 5d0 * p + b
        do t = 1, nctr
          trconc2(b, p, t) = 1d-5 * (b + 2 * p + 3 * t)
        end do
        do k = 1, nc
          xph(b, p, k) = 0.001d0 * k * p + 0.0001d0 * b
        end do
      end do
      do k = 1, nc
        omfr(b, k) = 0.0025d0 * k + 0.001d0 * b
      end do
    end do
    flag = [1, 1, 0, 0, 0, 0, 1]
    call mark('profile_np3')
    call profile_head(np, nc)
    write(*, '(/,/,1X,"TIME = ",F11.3," DAYS",14X,"(",F8.6," PV)")') 182.5d0, 0.03125d0
    write(*, '(/,1X,"PRESSURE (PSIA) & SATURATIONS:",/,4X,"POSITION","    PRESSURE",3(6X,"PHASE",I1))') 1, 2, 3
    do b = 1, nb
      write(*, '(1X,E11.4,1X,F11.2,3(1X,E11.4))') pos(b), pres(b), sat(b, :)
    end do
    write(*, '(/,1X,"OVERALL COMPOSITION IN NONAQUEOUS PHASES",/,5X,"POSITION",15(4X,A4,A4))') &
        (cname(k)(1:4), cname(k)(5:8), k = 1, nc)
    do b = 1, nb
      write(*, '(1X,15(1X,E11.4))') pos(b), omfr(b, :)
    end do
    write(*, '(/,1X,"OIL COMPOSITION")')
    write(*, '(5X,"POSITION",15(4X,A4,A4))') (cname(k)(1:4), cname(k)(5:8), k = 1, nc)
    do b = 1, nb
      write(*, '(1X,15(1X,E11.4))') pos(b), xph(b, 2, :)
    end do
    write(*, '(/,1X,"GAS COMPOSITION")')
    write(*, '(5X,"POSITION",15(4X,A4,A4))') (cname(k)(1:4), cname(k)(5:8), k = 1, nc)
    do b = 1, nb
      write(*, '(1X,15(1X,E11.4))') pos(b), xph(b, 3, :)
    end do
    do p = 1, np
      do t = 1, nctr
        do b = 1, nb
          if (iunit(t) == 1) trconc(b, p, t) = trconc2(b, p, t) * 1d6
          if (iunit(t) == 2) trconc(b, p, t) = trconc2(b, p, t) * denmas(b, p) / litperft3
        end do
      end do
    end do
    call tracer_tables(pos, trconc, namet, trunitc)
    call property_tables(np, flag, pos, pres, 'np3')
  end subroutine

  subroutine tracer_tables(pos, trconc, namet, trunitc)
    real(8) :: pos(:), trconc(:, :, :)
    character(len=8) :: namet(:), trunitc(:)
    integer :: b, p, t
    character(len=40), parameter :: titles(3) = [character(len=40) :: 'TRACER CONC. IN AQUEOUS PHASE', &
        'TRACER CONC. IN OLEIC PHASE', 'TRACER CONC. IN GAS PHASE']
    do p = 1, 3
      write(*, '(/,1X,A)') trim(titles(p))
      write(*, '(5X,"POSITION",15(4X,A4,A4))') (namet(t)(1:4), namet(t)(5:8), t = 1, size(namet))
      write(*, '(13X,15(4X,A4,A4))') (trunitc(t)(1:4), trunitc(t)(5:8), t = 1, size(namet))
      do b = 1, size(pos)
        write(*, '(1X,15(1X,E11.4))') pos(b), trconc(b, p, :)
      end do
    end do
  end subroutine

  ! The property tables; the values of every table come from formulas of the block b, phase p and
  ! slot s (profile_property_value in report_fixtures.hpp).
  subroutine property_tables(np, f, pos, pres, which)
    integer :: np, f(7)
    real(8) :: pos(:), pres(:)
    character(*) :: which
    integer :: b, p, k, n, pairs(2, 5), code(4), col, nb, e
    integer, parameter :: s3(2, 4) = reshape([1, 1, 2, 1, 2, 2, 3, 1], [2, 4])
    integer, parameter :: s4(2, 6) = reshape([1, 1, 2, 1, 2, 2, 3, 1, 4, 1, 4, 2], [2, 6])
    character(len=80) :: captext, ifttext
    real(8) :: cell(4, 5), row(20)
    nb = size(pos)
    ! Phase-state codes of the blocks: 123 and 12 alternating (three phases), 1234 / 134 (four).
    do b = 1, nb
      code(b) = 12
      if (np == 3 .and. mod(b, 2) == 0) code(b) = 123
      if (np == 4) code(b) = 1234
      if (np == 4 .and. mod(b, 2) == 1) code(b) = 134
    end do
    if (f(1) == 1) then
      call profile_pair_set(f, pairs, n, captext, ifttext)
      if (n > 0) then
        do k = 1, n
          do b = 1, nb
            cell(b, k) = 0d0
            col = pair_column(pairs(:, k), code(b))
            if (col > 0) cell(b, k) = pcap_value(b, col)
          end do
        end do
        if (n == 1 .and. pairs(1, 1) == 1 .and. pairs(2, 1) == 2) then
          write(*, '(/,1X,"PRESSURE AND CAPILLARY PRESSURE:",20X,"(PLOT PRE)",/,5X,"POSITION",4X,"PRESSURE",4X,A)') trim(captext)
        else
          write(*, '(/,1X,"PRESSURE AND CAPILLARY PRESSURE(PSI):",20X,"(PLOT PRE)",/,5X,"POSITION",4X,"PRESSURE",4X,A)') &
              trim(captext)
        end if
        do b = 1, nb
          write(*, '(1X,15(1X,E11.4))') pos(b), pres(b), cell(b, 1:n)
        end do
        do k = 1, n
          do b = 1, nb
            cell(b, k) = 0d0
            col = pair_column(pairs(:, k), code(b))
            if (col > 0) cell(b, k) = ift_value(b, col)
          end do
        end do
        write(*, '(/,1X,"INTERFACIAL TENSION(DYNES/CM):",20X,"(PLOT IFT)",/,5X,"POSITION",4X,A)') trim(ifttext)
        do b = 1, nb
          write(*, '(1X,15(1X,E11.4))') pos(b), cell(b, 1:n)
        end do
      end if
    end if
    call heading('(PLOT MOB)', 'RELATIVE PERMS AND VISCOSITIES(CP)')
    do b = 1, nb
      write(*, '(1X,15(1X,E11.4))') pos(b), (prop(1, b, p, 1), p = 1, np), (prop(2, b, p, 1), p = 1, np)
    end do
    call heading('(PLOT DEN)', 'PHASE MASS AND MOLAR DENSITIES (LBM/CU FT & LB-MOL/CU FT)')
    do b = 1, nb
      write(*, '(1X,15(1X,E11.4))') pos(b), (prop(3, b, p, 1), p = 1, np), (prop(4, b, p, 1), p = 1, np)
    end do
    if (np == 3 .or. np == 4) then
      call slot_table('(PLOT SR)', 'RESIDUAL SARURATIONS', 5)
      call slot_table('(PLOT PR)', 'END POINT RELATIVE PERMEABILITY', 6)
      call slot_table('(PLOT E)', 'RELATIVE PERMEABILITY EXPONENT', 7)
      call slot_table('(PLOT NC)', 'CAPILLARY NUMBER', 8)
      call heading('(PLOT NT)', 'TRAPPING NUMBER')
      do b = 1, nb
        write(*, '(1X,15(1X,E11.4))') pos(b), (prop(9, b, p, 1), p = 1, np)
      end do
    end if
    write(*, '(/,1X,"EFFECTIVE DISPERSITIVITY (FT)",/,5X,"POSITION",9X,"LONGITUDINAL DISPERSITIVITY",1X,' &
        // '"AND TRANSVERSE DISPERSITIVITY, J = 2, NP")')
    do b = 1, nb
      write(*, '(1X,15(1X,E11.4))') pos(b), (prop(10, b, p, 1), p = 2, np), (prop(11, b, p, 1), p = 2, np)
    end do
    if (which == '') return
  contains
    subroutine heading(tag, text)
      character(*) :: tag, text
      write(*, '(/,1X,"VARIOUS PROPERTIES:",20X,A,/,5X,"POSITION",9X,A)') tag, text
    end subroutine
    subroutine slot_table(tag, text, q)
      character(*) :: tag, text
      integer :: q
      call heading(tag, text)
      do b = 1, nb
        if (np == 3) then
          write(*, '(1X,15(1X,E11.4))') pos(b), (prop(q, b, s3(1, e), s3(2, e)), e = 1, 4)
        else
          write(*, '(1X,15(1X,E11.4))') pos(b), (prop(q, b, s4(1, e), s4(2, e)), e = 1, 6)
        end if
      end do
    end subroutine
    integer function pair_column(pair, c)
      integer :: pair(2), c
      pair_column = 0
      select case (10 * pair(1) + pair(2))
      case (12)
        if (any(c == [12, 123, 124, 1234])) pair_column = 1
      case (13)
        if (c == 13) pair_column = 1
      case (14)
        if (any(c == [14, 134])) pair_column = 1
      case (23)
        if (any(c == [123, 1234])) pair_column = 3
      case (24)
        if (any(c == [124, 1234])) pair_column = 4
      case (34)
        if (c == 134) pair_column = 3
      end select
    end function
  end subroutine

  ! Property q of block b, phase p, slot s: 1 RELPRM, 2 VISCPH, 3 DENMAS (the mass density of the
  ! tracer conversion too), 4 DENM, 5 SRESID, 6 RPEND, 7 RPEXP, 8 CAPNUM, 9 TRAPNUM, 10 DISPEL, 11 DISPET.
  real(8) function prop(q, b, p, s)
    integer :: q, b, p, s
    prop = q + 0.1d0 * b + 0.01d0 * p + 0.001d0 * s
    if (q == 3) prop = 5d0 * p + b
    if (q == 8) prop = -prop
  end function
  real(8) function pcap_value(b, col)
    integer :: b, col
    pcap_value = -0.75d0 * b + col
  end function
  real(8) function ift_value(b, col)
    integer :: b, col
    ift_value = 12.5d0 + b + 0.5d0 * col
  end function

  subroutine profile_pair_set(f, pairs, n, cap, ift)
    integer :: f(7), pairs(2, 5), n
    character(len=80) :: cap, ift
    n = 0
    cap = ''
    ift = ''
    if (f(5) == 1 .and. f(6) == 1 .and. f(7) /= 0) then
      call set5([12, 14, 23, 24, 34], 5, 'CAPILLARY PRESSURES BETWEEN PHASES 1-2, 1-4, 2-3, 2-4 AND 3-4', &
          'INTERFACIAL TENSIONS BETWEEN PHASES 1-2, 1-4, 2-3, 2-4 AND 3-4')
    else if (f(5) == 1 .and. f(6) /= 1) then
      call set5([12, 23, 24, 0, 0], 3, 'CAPILLARY PRESSURES BETWEEN PHASES 1-2, 2-3, AND 2-4', &
          'INTERFACIAL TENSIONS BETWEEN PHASES 1-2, 2-3 AND 2-4')
    else if (f(5) == 1) then
      call set5([14, 34, 0, 0, 0], 2, 'CAPILLARY PRESSURES BETWEEN PHASES 1-4 AND 3-4', &
          'INTERFACIAL TENSIONS BETWEEN PHASES 1-4 AND 3-4')
    else if (f(4) == 1 .and. f(6) == 1 .and. f(7) /= 0) then
      call set5([12, 14, 24, 0, 0], 3, 'CAPILLARY PRESSURES BETWEEN PHASES 1-2, 1-4 AND 2-4', &
          'INTERFACIAL TENSIONS BETWEEN PHASES 1-2, 1-4 AND 2-4')
    else if (f(4) == 1 .and. f(6) /= 1) then
      call set5([12, 24, 0, 0, 0], 2, 'CAPILLARY PRESSURES BETWEEN PHASES 1-2 AND 2-4', &
          'INTERFACIAL TENSIONS BETWEEN PHASES 1-2 AND 2-4')
    else if (f(4) == 1) then
      call set5([14, 0, 0, 0, 0], 1, 'CAPILLARY PRESSURE BETWEEN PHASES 1-4', 'INTERFACIAL TENSION BETWEEN PHASES 1-4')
    else if (f(3) == 1 .and. f(7) /= 0) then
      call set5([12, 13, 23, 0, 0], 3, 'CAPILLARY PRESSURES BETWEEN PHASES 1-2, 1-3 AND 2-3', &
          'INTERFACIAL TENSIONS BETWEEN PHASES 1-2, 1-3 AND 2-3')
    else if (f(3) == 1) then
      call set5([13, 0, 0, 0, 0], 1, 'CAPILLARY PRESSURE BETWEEN PHASES 1-3', 'INTERFACIAL TENSION BETWEEN PHASES 1-3')
    else if (f(2) == 1 .and. f(7) /= 0) then
      call set5([12, 23, 0, 0, 0], 2, 'CAPILLARY PRESSURES BETWEEN PHASES 1-2, AND 2-3', &
          'INTERFACIAL TENSIONS BETWEEN PHASES 1-2, AND 2-3')
    else if (f(7) /= 0) then
      call set5([12, 0, 0, 0, 0], 1, 'CAPILLARY PRESSURE BETWEEN PHASES 1-2', 'INTERFACIAL TENSION BETWEEN PHASES 1-2')
    end if
  contains
    subroutine set5(codes, m, c, i)
      integer :: codes(5), m, k
      character(*) :: c, i
      n = m
      do k = 1, m
        pairs(1, k) = codes(k) / 10
        pairs(2, k) = mod(codes(k), 10)
      end do
      cap = c
      ift = i
    end subroutine
  end subroutine

  ! Four phases, the second profile row (no head), only the property tables; every pair.
  subroutine profile_np4()
    real(8) :: pos(4), pres(4)
    integer :: b, flag(7)
    call positions(pos)
    do b = 1, 4
      pres(b) = 2500d0 + 100.25d0 * b
    end do
    flag = [1, 0, 0, 1, 1, 1, 1]
    call mark('profile_np4')
    write(*, '(/,/,1X,"TIME = ",F11.3," DAYS",14X,"(",F8.6," PV)")') 365d0, 0.5d0
    call property_tables(4, flag, pos, pres, 'np4')
  end subroutine

  ! Two phases, the first row: head, phase compositions and tracers (the gas table all zeros), and the
  ! property tables of the pair 1-2 alone.
  subroutine profile_np2()
    integer, parameter :: nb = 4, np = 2, nc = 2, nctr = 1
    real(8) :: pos(nb), pres(nb), xph(nb, np, nc), trconc(nb, 3, nctr)
    character(len=8), parameter :: cname(nc) = [character(len=8) :: '  C1', '  C10']
    character(len=8), parameter :: namet(nctr) = [character(len=8) :: '  TRACE1']
    character(len=8), parameter :: trunitc(nctr) = [character(len=8) :: '     PPM']
    integer :: b, p, k, flag(7)
    call positions(pos)
    trconc = 0d0
    do b = 1, nb
      pres(b) = 2500d0 + 100.25d0 * b
      do p = 1, np
        do k = 1, nc
          xph(b, p, k) = 0.001d0 * k * p + 0.0001d0 * b
        end do
        trconc(b, p, 1) = 1d-5 * (b + 2 * p + 3) * 1d6
      end do
    end do
    flag = [1, 0, 0, 0, 0, 0, 1]
    call mark('profile_np2')
    call profile_head(np, nc)
    write(*, '(/,/,1X,"TIME = ",F11.3," DAYS",14X,"(",F8.6," PV)")') 10d0, 0d0
    write(*, '(/,1X,"OIL COMPOSITION")')
    write(*, '(5X,"POSITION",15(4X,A4,A4))') (cname(k)(1:4), cname(k)(5:8), k = 1, nc)
    do b = 1, nb
      write(*, '(1X,15(1X,E11.4))') pos(b), xph(b, 2, :)
    end do
    call tracer_tables(pos, trconc, namet, trunitc)
    call property_tables(np, flag, pos, pres, 'np2')
  end subroutine

  ! ---------------------------------------------------------------------------------------------
  ! Molar balance: three components, the second absent at the start (its error in moles).
  subroutine molbal_case()
    integer, parameter :: nc = 3, nb = 4
    character(len=8), parameter :: cname(nc) = [character(len=8) :: '  CO2', '  C1', '  C10']
    real(8) :: inj(nc + 1), pro(nc + 1), netp(nc + 1), inpl(nc + 1), orig(nc + 1), vt(nb), pv(nb), e, s(5), d1, d2
    integer :: k, i
    inj = [500d0, 12.5d0, 0d0, 1000d0]
    pro = [100d0, 2.5d0, 350d0, 400d0]
    orig = [1000d0, 0d0, 5000d0, 20000d0]
    inpl = [1400.004d0, 10.0002d0, 4650.5d0, 20600.125d0]
    do k = 1, nc + 1
      netp(k) = pro(k) - inj(k)
    end do
    vt = [100.5d0, 200d0, 3d0, 400d0]
    pv = [100d0, 200.25d0, 0d0, 399d0]
    call mark('molbal')
    write(*, '(/,/,1X,"MOLAR BALANCES:",/,/,3X,"COMPONENT",5X,"CUMULATIVE INJECTION",4X,"CUMULATIVE PRODUCTION",5X,' &
        // '"CURRENTLY IN PLACE",4X,"ORIGINALLY IN PLACE",5X,"PERCENT ERROR",/,3X,9("-"),5X,20("-"),4X,21("-"),5X,' &
        // '18("-"),4X,19("-"),5X,13("-"))')
    s = 0d0
    do k = 1, nc
      e = netp(k) + inpl(k) - orig(k)
      if (orig(k) >= 1d-10) e = e * 100d0 / orig(k)
      write(*, '(4X,A4,A4,6X,E15.7,9X,E15.7,10X,E15.7,8X,E15.7,9X,G10.3)') cname(k)(1:4), cname(k)(5:8), &
          inj(k), pro(k), inpl(k), orig(k), e
      s(1) = s(1) + inj(k); s(2) = s(2) + pro(k); s(3) = s(3) + inpl(k); s(4) = s(4) + orig(k)
      s(5) = s(5) + (netp(k) + inpl(k))
    end do
    e = s(5) - s(4)
    if (s(4) >= 1d-10) e = e * 100d0 / s(4)
    write(*, '(3X,9("-"),5X,20("-"),4X,21("-"),5X,18("-"),4X,19("-"),5X,13("-"),/,3X,"TOTAL HC",7X,E15.7,9X,E15.7,' &
        // '10X,E15.7,8X,E15.7,9X,G10.3)') s(1:4), e
    k = nc + 1
    e = netp(k) + inpl(k) - orig(k)
    if (orig(k) >= 1d-10) e = e * 100d0 / orig(k)
    write(*, '(5X,"WATER ",7X,E15.7,9X,E15.7,10X,E15.7,8X,E15.7,9X,G10.3)') inj(k), pro(k), inpl(k), orig(k), e
    d1 = 0d0
    d2 = 0d0
    do i = 1, nb
      d1 = max(d1, abs(vt(i) - pv(i)))
      if (pv(i) > 0d0) d2 = max(d2, abs(vt(i) - pv(i)) * 100d0 / pv(i))
    end do
    write(*, '(/,/,1X,"MAXIMUM VOLUME ERROR(CU FT):     ",2X,E20.10,/,1X,"MAXIMUM VOLUME ERROR(PERCENTAGE):",2X,E20.10)') d1, d2
  end subroutine

  ! The in-place table when no block holds oil or gas: nothing dissolved is flashed.
  subroutine ooip_case()
    real(8) :: m0
    m0 = 1234.5d0 + 250.25d0
    call mark('ooip_nothing_dissolved')
    write(*, '(/,19X,"OOIP",12X,"ISOLU = 0",6X,"ISOLU = 1",9X,"(%)",/,15X,"MOLES(bl-moles)",3G15.6,/,' &
        // '15X,"OIL(stb)       ",3G15.6,/,15X,"GAS(mscf)      ",3G15.6)') &
        m0, 0d0, 0d0 / (m0 + 0d0) * 100d0, 5.0d6, 0d0, 0d0, 2.5d4, 0d0, 0d0
  end subroutine

  ! ---------------------------------------------------------------------------------------------
  ! The trapping dump of a 2 x 3 x 1 grid (type 21), three phases, capillary numbers, foam.
  subroutine trapping_case()
    integer, parameter :: nb = 6, np = 3
    integer :: p, n, s
    igeom = 21; nx = 2; ny = 3; nz = 1
    call mark('trapping')
    write(*, *) 'PRESSURE IN EACH GRID BLOCK (PSI)'
    call layers([(trap(1, n, 1, 1), n = 1, nb)])
    write(*, '(/,/)')
    do p = 1, np
      write(*, *) 'SATURATION OF PHASE ', p, ' = ', phname(p)
      call layers([(trap(2, n, p, 1), n = 1, nb)])
      write(*, '(/,/)')
    end do
    do p = 1, np
      write(*, *) 'CAPILLARY NUMBER OF PHASE: ', p, ' = ', phname(p)
      s = 1
      if (p == 2) s = 2
      call layers([(trap(3, n, p, s), n = 1, nb)])
      write(*, '(/,/)')
      write(*, '(/,/)')
    end do
    do p = 1, np
      write(*, *) 'RESIDUAL SATURATION OF PHASE ', p, ' = ', phname(p)
      call layers([(trap(4, n, p, 1), n = 1, nb)])
      write(*, '(/,/)')
    end do
    do p = 1, np
      write(*, *) 'RELATIVE PERMEABILITY OF PHASE ', p, ' = ', phname(p)
      call layers([(trap(5, n, p, 1), n = 1, nb)])
      write(*, '(/,/)')
    end do
    do p = 1, np
      write(*, *) 'END POINT RELATIVE PERMEABILITY OF PHASE ', p, ' = ', phname(p)
      call layers([(trap(6, n, p, 1), n = 1, nb)])
      write(*, '(/,/)')
    end do
    do p = 1, np
      write(*, *) 'NORMALIZED SATURATION OF PHASE ', p, ' = ', phname(p)
      call layers([(trap(7, n, p, 1), n = 1, nb)])
      write(*, '(/,/)')
    end do
    do p = 1, np
      write(*, *) 'INTERFACIAL TENSION USED FOR PHASE ', p, ' = ', phname(p)
      call layers([(trap(8, n, p, 1), n = 1, nb)])
      write(*, '(/,/)')
    end do
    write(*, *) 'FOAM RESISTANCE FACTOR (1.0 MEANS NO FOAM)'
    call layers([(trap(9, n, 1, 1), n = 1, nb)])
  end subroutine

  ! Trapping-dump quantity q of block n, phase p, slot s (trapping_value in report_fixtures.hpp).
  real(8) function trap(q, n, p, s)
    integer :: q, n, p, s
    trap = 10d0 * q + n + 0.125d0 * p + 0.5d0 * s
  end function
end module

program report_oracle
  use reports
  implicit none
  call layer_cases()
  call nodal_case()
  call table_case('table_all', 1)
  call table_case('table_flags_2', 2)
  call table_case('table_rows_used', 3)
  call contour_head_case()
  call contour_head_example()
  call contour_case('contour_all', 1)
  call contour_case('contour_rows_used', 2)
  call profile_np3()
  call profile_np4()
  call profile_np2()
  call molbal_case()
  call ooip_case()
  call trapping_case()
end program
