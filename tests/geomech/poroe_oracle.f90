! The poroelastic sections of test_readporoe_echo.cpp and the echo they must give, written by gfortran
! from the record layout and the echo layout of the section: for each case a line "@DECK <case>", the
! section as the natural-order reader takes it (per-block lists x fastest, face lists with their lower
! axis index fastest), then a line "@ECHO <case>" and the echo lines. The grid is 2 x 2 x 3 blocks,
! numbered y fastest, then z, then x, with two table-print times at 10.5 and 365.25 days.
!   gfortran poroe_oracle.f90 -o oracle && ./oracle > poroe_oracle.out
! The test PoroeEchoOracle.CommittedOutputIsGfortrans re-runs it and compares with poroe_oracle.out.
program poroe_oracle
  implicit none
  integer, parameter :: nx = 2, ny = 2, nz = 3, nb = nx*ny*nz, npr = 2
  double precision, parameter :: tpr(npr) = (/10.5d0, 365.25d0/)
  character(len=6), parameter :: bcname(3,6) = reshape((/ &
      'MBCYX ', 'MBCYY ', 'MBCYZ ', 'MBCYPX', 'MBCYPY', 'MBCYPZ', &
      'MBCZX ', 'MBCZY ', 'MBCZZ ', 'MBCZPX', 'MBCZPY', 'MBCZPZ', &
      'MBCXX ', 'MBCXY ', 'MBCXZ ', 'MBCXPX', 'MBCXPY', 'MBCXPZ'/), (/3,6/))
  integer :: itype(3,6), mbc(3,6)

  ! Case A: geomechanics on, GMRES controls, mixed boundary types, EBIOTM to be computed, reference
  ! stresses and gradients.
  itype = reshape((/1,1,2, 2,2,2, 1,1,1, 2,2,2, 1,2,1, 2,2,2/), (/3,6/))
  mbc = reshape((/1,0,1, 0,0,0, 0,0,1, 0,0,1, 1,1,0, 0,0,0/), (/3,6/))
  call section('A', 1, (/1,0/), (/0,1/), 1, 1, (/1,0,0,2,0/), 0, (/0,0,0/))
  ! Case B: read but not run, the second solver's record, every face prescribed in displacement,
  ! negative list switches, EBIOTM as a list, the three initial-stress arrays.
  itype = 1
  itype(3,4) = 2
  mbc = 0
  mbc(1,2) = -1
  mbc(3,4) = 2
  mbc(2,6) = 1
  call section('B', 2, (/0,0/), (/1,1/), 2, 2, (/0,-1,0,1,1/), 1, (/1,0,-1/))

contains

  ! Block number of cell (i, j, k).
  integer function blk(i, j, k)
    integer, intent(in) :: i, j, k
    blk = j + (k-1)*ny + (i-1)*ny*nz
  end function

  ! Value of property m (1 EMODUL ... 5 EROCKD, 6..8 the initial stresses) in cell (i, j, k).
  double precision function prop(m, i, j, k)
    integer, intent(in) :: m, i, j, k
    select case (m)
    case (1)
      prop = 1.0d6 + 1000*i + 100*j + 10*k
    case (2)
      ! Poisson's ratio, below 0.5
      prop = (100*i + 10*j + k) * 1.0d-4
    case (3)
      ! Biot coefficient, a fraction
      prop = 0.5d0 + (100*i + 10*j + k) * 1.0d-4
    case (4)
      prop = (100*i + 10*j + k) * 1.0d-8
    case default
      prop = 1000.0d0*m + 100*i + 10*j + k + 0.25d0
    end select
  end function

  ! One value of property m for every block.
  double precision function prop0(m)
    integer, intent(in) :: m
    double precision, parameter :: one(8) = (/2.0d6, 0.25d0, 1.0d0, 3.0d-6, 2.65d0, 5000.5d0, 4800.0d0, 6100.75d0/)
    prop0 = one(m)
  end function

  ! Boundary value of face f, direction d at in-plane position (a, b), and the one value of the face.
  double precision function bval(f, d, a, b)
    integer, intent(in) :: f, d, a, b
    if (itype(d,f) == 1) then
      bval = d + (10*a + b) / 64.0d0
    else
      bval = 1000.0d0*f + 100*d + 10*a + b + 0.5d0
    end if
  end function
  double precision function bval0(f, d)
    integer, intent(in) :: f, d
    bval0 = f / 8.0d0 + d / 64.0d0
  end function

  ! In-plane counts of face f for direction d: nodes for type 1, cells for type 2.
  subroutine extents(f, d, na, nnb)
    integer, intent(in) :: f, d
    integer, intent(out) :: na, nnb
    integer :: add
    add = 0
    if (itype(d,f) == 1) add = 1
    if (f <= 2) then
      na = nx + add
      nnb = nz + add
    else if (f <= 4) then
      na = nx + add
      nnb = ny + add
    else
      na = ny + add
      nnb = nz + add
    end if
  end subroutine

  subroutine comments(name)
    character(*), intent(in) :: name
    write(*,'(A)') 'CC', 'CC   ' // name, 'CC'
  end subroutine

  subroutine deck_values(v, n)
    integer, intent(in) :: n
    double precision, intent(in) :: v(n)
    write(*,'(6ES16.8E3)') v
  end subroutine

  subroutine section(c, poroeon, mpredisp, mprestrs, dispunit, pesolver, mprop, minitstr, mstr)
    character, intent(in) :: c
    integer, intent(in) :: poroeon, mpredisp(npr), mprestrs(npr), dispunit, pesolver, mprop(5), minitstr, mstr(3)
    character(len=70) :: header(7)
    character(len=16), parameter :: label(8) = (/'EMODUL (PSI)=   ', 'EPOISS =        ', 'EBIOTA =        ', &
        'EBIOTM =        ', 'EROCKD =        ', 'ESTRXX_INIT =   ', 'ESTRYY_INIT =   ', 'ESTRZZ_INIT =   '/)
    character(len=10), parameter :: mname(8) = (/'MMODUL    ', 'MPOISS    ', 'MBIOTA    ', 'MBIOTM    ', &
        'MROCKD    ', 'MINITSTRXX', 'MINITSTRYY', 'MINITSTRZZ'/)
    double precision :: work(200), entry(200), value(nb)
    integer :: i, j, k, f, d, a, b, na, nnb, n, p, m, sw, msw(8)
    character(len=16) :: elabel
    logical :: computed

    do i = 1, 7
      write(header(i), '(A,I1,A,A)') 'CC   POROELASTIC SECTION, HEADER LINE ', i, ' OF CASE ', c
    end do
    header(7) = repeat('C', 70)
    msw(1:5) = mprop
    msw(6:8) = mstr

    ! The deck, in the natural order of its lists.
    write(*,'(A,A)') '@DECK ', c
    write(*,'(A)') (trim(header(i)), i = 1, 7)
    call comments('POROEON')
    write(*,'(I5)') poroeon
    call comments('MPREDISP')
    write(*,'(2I3)') mpredisp
    call comments('MPRESTRS')
    write(*,'(2I3)') mprestrs
    call comments('DISPUNIT')
    write(*,'(I5)') dispunit
    call comments('PESOLVER')
    write(*,'(I5)') pesolver
    if (pesolver == 1) then
      call comments('PEGMRESMAXIT PEGMRESMR PEGMRESTOL_ABS PEGMRESTOL_REL')
      write(*,'(A)') '  200  30  1.0E-10  1.0E-6'
    else if (pesolver == 2) then
      call comments('HYPREID HYPRETOL HYPREMAXIT')
      write(*,'(A)') '  6  2.5E-8  500'
    end if
    call comments('ITYPE_BOUNDARY, FACE BY FACE')
    write(*,'(6(3I2,2X))') itype
    do f = 1, 6
      do d = 1, 3
        call extents(f, d, na, nnb)
        call comments(trim(bcname(d,f)))
        write(*,'(I5)') mbc(d,f)
        call comments('EBCON')
        if (mbc(d,f) == 0) then
          call deck_values((/bval0(f, d)/), 1)
        else
          n = 0
          do b = 1, nnb
            do a = 1, na
              n = n + 1
              work(n) = bval(f, d, a, b)
            end do
          end do
          call deck_values(work, n)
        end if
      end do
    end do
    do m = 1, 8
      if (m == 6) then
        call comments('MINITSTR')
        write(*,'(I5)') minitstr
        if (minitstr == 0) then
          call comments('STRXX_REF STRYY_REF STRZZ_REF STR_DEPTH')
          write(*,'(A)') '  4500.5  4500.5  5200.25  5000.0'
          call comments('STRXX_GRAD STRYY_GRAD STRZZ_GRAD')
          write(*,'(A)') '  0.7  0.7  1.0'
          exit
        end if
      end if
      sw = msw(m)
      call comments(trim(mname(m)))
      write(*,'(I5)') sw
      if (m == 4 .and. sw /= 0 .and. sw /= 1) cycle
      call comments(trim(label(m)))
      if (sw == 0) then
        call deck_values((/prop0(m)/), 1)
      else
        n = 0
        do k = 1, nz
          do j = 1, ny
            do i = 1, nx
              n = n + 1
              work(n) = prop(m, i, j, k)
            end do
          end do
        end do
        call deck_values(work, n)
      end if
    end do
    write(*,'(A)') 'NEXT SECTION'

    ! The echo.
    write(*,'(A,A)') '@ECHO ', c
    write(*,'(A)') '', '', ''
    do i = 1, 7
      write(*,'(1X,A70)') header(i)
    end do
    write(*,'(/6X,"POROEON"/8X,I3)') poroeon
    write(*,'(9X,"TPR(DAY)",4X,"MPREDISP")')
    do i = 1, npr
      write(*,'(1X,F11.3,9X,I1)') tpr(i), mpredisp(i)
    end do
    write(*,'(9X,"TPR(DAY)",4X,"MPRESTRS")')
    do i = 1, npr
      write(*,'(1X,F11.3,9X,I1)') tpr(i), mprestrs(i)
    end do
    write(*,'(/6X,"DISPUNIT"/8X,I3)') dispunit
    write(*,'(/6X,"PESOLVER"/8X,I3)') pesolver
    if (pesolver == 1) then
      write(*,'(/9X,"PEGMRESMAXIT",4X,"PEGMRESMR",4X,"PEGMRESTOL_ABS",4X,"PEGMRESTOL_REL")')
      write(*,'(10X,I4,13X,I4,8X,ES13.4E4,5X,ES13.4E4)') 200, 30, 1.0d-10, 1.0d-6
    else if (pesolver == 2) then
      write(*,'(/9X,"HYPREID",8X,"HYPRETOL",8X,"HYPREMAXIT")')
      write(*,'(10X,I4,11X,ES13.4E4,5X,I4)') 6, 2.5d-8, 500
    end if
    do f = 1, 6
      write(*,'(1X,"ITYPE_BOUNDARY(",I4,", 1 TO 3) = ",3I4)') f, itype(:,f)
    end do
    do f = 1, 6
      do d = 1, 3
        call extents(f, d, na, nnb)
        write(*,'(1X,A,I2)') trim(bcname(d,f)) // ' = ', mbc(d,f)
        write(elabel, '(A,I1,A,I1,A)') 'EBCON(,', d, ',', f, ')='
        write(*,'(/2X,A)') trim(elabel)
        if (mbc(d,f) == 0) then
          write(*,'(1X,10ES13.5E3)') bval0(f, d)
        else
          ! Face-entry order: y and z faces the second in-plane index fastest, x faces the first.
          do a = 1, na
            do b = 1, nnb
              if (f <= 4) then
                p = b + (a-1)*nnb
              else
                p = a + (b-1)*na
              end if
              entry(p) = bval(f, d, a, b)
            end do
          end do
          write(*,'(1X,10ES13.5E3)') entry(1:na*nnb)
        end if
      end do
    end do
    do m = 1, 8
      if (m == 6) then
        write(*,'(1X,A,I2)') 'MINITSTR = ', minitstr
        if (minitstr == 0) then
          write(*,'(/3X,"STRXX_REF",13X,"STRYY_REF",13X,"STRZZ_REF",13X,"STR_DEPTH")')
          write(*,'(1X,F11.4,12X,F11.4,12X,F11.4,12X,F11.4)') 4500.5d0, 4500.5d0, 5200.25d0, 5000.0d0
          write(*,'(/3X,"STRXX_GRAD",13X,"STRYY_GRAD",13X,"STRZZ_GRAD")')
          write(*,'(1X,F12.4,12X,F12.4,12X,F12.4)') 0.7d0, 0.7d0, 1.0d0
          exit
        end if
      end if
      sw = msw(m)
      write(*,'(1X,A,I2)') trim(mname(m)) // ' = ', sw
      computed = m == 4 .and. sw /= 0 .and. sw /= 1
      if (computed) then
        write(*,'(/2X,"EBIOTM WILL BE CALCULATED FROM EMODUL,EPOISS,EBIOTA,POR")')
        cycle
      end if
      write(*,'(/2X,A)') trim(label(m))
      if (sw == 0) then
        write(*,'(1X,10ES13.5E3)') prop0(m)
      else
        do i = 1, nx
          do k = 1, nz
            do j = 1, ny
              value(blk(i, j, k)) = prop(m, i, j, k)
            end do
          end do
        end do
        write(*,'(1X,10ES13.5E3)') value
      end if
    end do
  end subroutine

end program
