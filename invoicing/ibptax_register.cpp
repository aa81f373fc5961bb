/*
 * Builds the search query of the NF_IBPTAX list and holds the rules for saving and editing its
 * rows. PesquisaIBPTAX grows the SQL text and its parameters side by side, while the other
 * functions judge one row passed as a map from column name to value. Nothing here touches the
 * database or keeps state.
 */
#include "invoicing/ibptax_register.h"

#include "framework/core/number_text.h"
#include "framework/db/like_pattern.h"

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

// VigenciaIBPTAXEditavel compares stored rows with this exact text, case included, so changing it
// would unlock the rows already stored under it.
QString UsuarioInclusaoAutomaticaIBPT()
{
    return u"INCLUSAO AUT."_s;
}

ConsultaRegistro PesquisaIBPTAX(int company, OpcaoPesquisaIBPTAX opcao, const QString &texto,
                                bool semelhanca)
{
    using O = OpcaoPesquisaIBPTAX;
    // The company is bound twice, once per mark; later parameters must follow the order of their
    // conditions.
    ConsultaRegistro c{u"SELECT * FROM NF_IBPTAX WHERE COD_EMP = ? AND UF IN"
                       " (SELECT UF FROM TDIVISAO WHERE COD_EMP = ?)"_s,
                       {company, company}};
    const QString t = texto.trimmed();
    if (!t.isEmpty()) {
        if (opcao == O::AliqNacional || opcao == O::AliqImportados) {
            const QString coluna = opcao == O::AliqNacional ? u"ALIQ_NAC"_s : u"ALIQ_IMP"_s;
            const std::optional<double> valor = ValorDigitado(t);
            if (valor) {
                c.sql += u" AND "_s + coluna + u" = ?"_s;
                c.params << *valor;
            } else {
                // Text that is no number gives an empty list, not an unfiltered one, and adds no
                // parameter.
                c.sql += u" AND 1 = 0"_s;
            }
        } else {
            const QString coluna = opcao == O::NCM ? u"NCM"_s : u"UF"_s;
            if (semelhanca) {
                c.sql += u" AND UPPER("_s + coluna + u")"_s + db::likeOperator();
                c.params << db::likeContains(t.toUpper());
            } else {
                c.sql += u" AND "_s + coluna + u" = ?"_s;
                // Only the state is upper-cased: company 3 searching UF for "sp" binds 3, 3, "SP".
                c.params << (opcao == O::UF ? t.toUpper() : t);
            }
        }
    }
    c.sql += opcao == O::NCM              ? u" ORDER BY UF, NCM"_s
             : opcao == O::AliqNacional   ? u" ORDER BY UF, ALIQ_NAC"_s
             : opcao == O::AliqImportados ? u" ORDER BY UF, ALIQ_IMP"_s
                                          : u" ORDER BY UF"_s;
    return c;
}

RecusaRegistro ValidaIBPTAX(const QVariantMap &linha)
{
    if (linha.value(u"NCM"_s).toString().trimmed().isEmpty())
        return {u"NCM deve ser preenchido!"_s, u"NCM"_s, {}};
    const QVariant inicio = linha.value(u"DT_VIGENCIA_INICIO"_s);
    const QVariant fim = linha.value(u"DT_VIGENCIA_FIM"_s);
    // The second test catches a value that is present but does not convert to a date.
    if (inicio.isNull() || !inicio.toDate().isValid())
        return {u"Informe a data inicial do período de vigência!"_s, u"DT_VIGENCIA_INICIO"_s, {}};
    if (fim.isNull() || !fim.toDate().isValid())
        return {u"Informe a data final do período de vigência!"_s, u"DT_VIGENCIA_FIM"_s, {}};
    // Equal dates pass, so a validity of one day can be saved.
    if (fim.toDate() < inicio.toDate())
        return {u"A data inicial deve ser menor que a data final!"_s, u"DT_VIGENCIA_INICIO"_s, {}};
    // Only blank is refused; "0" passes.
    if (linha.value(u"EX"_s).isNull() || linha.value(u"EX"_s).toString().trimmed().isEmpty())
        return {u"Exceção Fiscal deve ser preenchida!"_s, u"EX"_s, {}};
    // Both are part of the row's key: without them the save would end in a database error.
    if (linha.value(u"UF"_s).toString().trimmed().isEmpty())
        return {u"UF deve ser preenchida!"_s, u"UF"_s, {}};
    if (linha.value(u"VERSAO"_s).toString().trimmed().isEmpty())
        return {u"Versão deve ser preenchida!"_s, u"VERSAO"_s, {}};
    return {};
}

bool VigenciaIBPTAXEditavel(const QVariantMap &linha)
{
    // A row without USUARIO_CAD compares as empty text and stays editable.
    return linha.value(u"USUARIO_CAD"_s).toString().trimmed() != UsuarioInclusaoAutomaticaIBPT();
}

} // namespace tarvo::invoicing
