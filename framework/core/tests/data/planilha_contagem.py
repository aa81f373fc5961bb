# Writes planilha_contagem.xls, the .xls fixture of the workbook reader's tests (python3-xlwt).
import datetime
import xlwt

book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Contagem')
date_style = xlwt.easyxf(num_format_str='DD/MM/YYYY')
sheet.write(0, 0, 'Código')
sheet.write(0, 1, 'Quantidade')
sheet.write(0, 2, 'Data')
sheet.write(1, 0, 7891234567890)
sheet.write(1, 1, 12.5)
sheet.write(1, 2, datetime.date(2026, 12, 30), date_style)
sheet.write(2, 0, 'ABC')
sheet.write(2, 1, 3)
sheet.write(4, 0, 42)
sheet.write(4, 1, -2.25)
other = book.add_sheet('Outra')
other.write(1, 1, 'Descrição')
book.save('planilha_contagem.xls')
