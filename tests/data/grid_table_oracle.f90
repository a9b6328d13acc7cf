! The expected grid tables of tests/data/test_print_array3d.cpp, written by gfortran from the layout
! of the grid-table printers: gfortran grid_table_oracle.f90 -o oracle && ./oracle
program grid
implicit none
call layered(2, 11, 2)
write(*,'(A)') '@'
call layered(2, 10, 1)
write(*,'(A)') '@'
call xsect(2, 12)
contains
double precision function v(n)
  integer :: n
  v = (n - 10) * 0.25d0
end function
subroutine header(label, ncol)
  character(*) :: label
  integer :: ncol, j, j2, k
  write(*,'(1X,A5,10(8X,I4))') label, (j, j=1, min(10,ncol))
  do j = 11, ncol, 10
    j2 = min(j+9, ncol)
    write(*,'(14X,I4,9(8X,I4),4X)') (k, k=j,j2)
  end do
end subroutine
subroutine row(lab, m, n)
  integer :: lab, m, n, i, i2, k
  write(*,'(1X,I5,10(1X,E11.5))') lab, (v(i), i=m, min(m+9,n))
  do i = m+10, n, 10
    i2 = min(i+9, n)
    write(*,'(7X,E11.5,9(1X,E11.5))') (v(k), k=i,i2)
  end do
end subroutine
subroutine layered(nx, ny, nz)
  integer :: nx, ny, nz, k, i, m
  do k = 1, nz
    write(*,'(1X,"LZ = ",I4)') k
    call header('LX/LY', ny)
    do i = 1, nx
      m = 1 + (k-1)*ny + (i-1)*ny*nz
      call row(i, m, m + ny - 1)
    end do
  end do
end subroutine
subroutine xsect(nx, nz)
  integer :: nx, nz, i
  call header('LZ/LX', nz)
  do i = 1, nx
    call row(i, (i-1)*nz+1, i*nz)
  end do
end subroutine
end program
