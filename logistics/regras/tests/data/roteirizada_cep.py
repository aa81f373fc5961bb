# Writes roteirizada_cep.xls, a routed sheet in the old workbook format whose CEP column holds
# text with leading zeros (python3-xlwt).
import xlwt

book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Rotas')
for c, h in enumerate(['Motorista', 'Veículo', 'Rota', 'Ordem', 'Chegada', 'Cliente', 'Rua',
                       'CEP', 'I', 'J', 'K', 'L', 'M', 'N', 'Identificação de referencia']):
    sheet.write(0, c, h)
rows = [['JOÃO', 'ABC1D23', '2', 1, '08:00', 'MERCADO CENTRO', 'RUA A, 10', '01310100', '', '',
         '', '', '', '', '100'],
        ['JOÃO', 'ABC1D23', '2', 2, '08:30', 'MERCADO NORTE', 'RUA B, 20', '04538133', '', '',
         '', '', '', '', 101]]
for r, row in enumerate(rows, start=1):
    for c, v in enumerate(row):
        sheet.write(r, c, v)
book.save('roteirizada_cep.xls')
