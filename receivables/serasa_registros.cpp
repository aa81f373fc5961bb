#include "receivables/serasa_registros.h"

namespace tarvo::receivables::serasa {

using namespace records;
using namespace Qt::StringLiterals;

// Every text is padded or cut to its width: a CPF or a short CNPJ still gives 129 characters.
const RecordLayout &Header()
{
    static const RecordLayout l(
        u"Serasa Relato - Header"_s, kTamanhoRegistro,
        {fixed(1, 2, "00"), fixed(3, 20, "RELATO COMP NEGOCIOS"), alpha("CNPJ", 23, 14),
         // "CONCILIA" in a conciliation answer
         alpha("INICIO", 37, 8), alpha("FIM", 45, 8), alpha("PERIODO", 53, 1), blanks(54, 15),
         blanks(69, 3), blanks(72, 29), fixed(101, 2, "V."), fixed(103, 2, "01"), blanks(105, 25)});
    return l;
}

const RecordLayout &Relacionamento()
{
    static const RecordLayout l(u"Serasa Relato - Relacionamento"_s, kTamanhoRegistro,
                                {fixed(1, 2, "01"), alpha("CNPJ", 3, 14), fixed(17, 2, "01"),
                                 alpha("CLIENTE_DESDE", 19, 8), alpha("TIPO_CLIENTE", 27, 1),
                                 blanks(28, 38), blanks(66, 34), blanks(100, 1), blanks(101, 29)});
    return l;
}

const RecordLayout &Titulo()
{
    static const RecordLayout l(u"Serasa Relato - Título"_s, kTamanhoRegistro,
                                {fixed(1, 2, "01"), alpha("CNPJ", 3, 14), fixed(17, 2, "05"),
                                 alpha("NUMERO", 19, 10).right().zeros(), alpha("EMISSAO", 29, 8),
                                 alpha("VALOR", 37, 13).right().zeros(), alpha("VENCIMENTO", 50, 8),
                                 // blank while unpaid
                                 alpha("PAGAMENTO", 58, 8), fixed(66, 2, "#D"),
                                 alpha("CHAVE", 68, 32).right().zeros(), blanks(100, 1),
                                 blanks(101, 24), blanks(125, 2), blanks(127, 1), blanks(128, 1),
                                 blanks(129, 1)});
    return l;
}

const RecordLayout &Trailer()
{
    static const RecordLayout l(u"Serasa Relato - Trailer"_s, kTamanhoRegistro,
                                {fixed(1, 2, "99"), numeric("CLIENTES", 3, 11), blanks(14, 44),
                                 numeric("TITULOS", 58, 11), blanks(69, 11), blanks(80, 11),
                                 blanks(91, 10), blanks(101, 29)});
    return l;
}

const RecordLayout &LeituraHeader()
{
    static const RecordLayout l(u"Serasa Conciliação - Header"_s, kTamanhoRegistro,
                                {alpha("CNPJ", 23, 14), date("FIM", 45, 8, "yyyymmdd")},
                                Coverage::GapsAreFiller);
    return l;
}

const RecordLayout &LeituraDetalhe()
{
    static const RecordLayout l(u"Serasa Conciliação - Título"_s, kTamanhoRegistro,
                                {alpha("TIPO_REGISTRO", 1, 2),
                                 // "99999999" when the bureau holds no date
                                 alpha("PAGTO_SERASA", 58, 8), numeric("TITULO", 68, 22),
                                 numeric("PARCELA", 90, 3), alpha("TIPO", 93, 4),
                                 numeric("SERIE", 97, 3)},
                                Coverage::GapsAreFiller);
    return l;
}

} // namespace tarvo::receivables::serasa
