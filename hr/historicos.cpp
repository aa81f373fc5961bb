/*
 * Checks and applies the rows of an employee's history lists, working on column-to-value maps in
 * memory without reading or writing a database. The Valida functions look at one row and return at
 * the first failing check, the Pode functions compare the employee (and the row) before an
 * addition or removal, and the Aplica and Restaura functions write the outcome into the employee's
 * map. The writers check nothing themselves, so the caller must ask first and go on only when the
 * returned message is empty. Fixed choice lists and two small calculations sit beside them.
 */
#include "hr/historicos.h"

#include "framework/core/rounding.h"

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

// A missing column, a null and a value that does not convert to a date all give an invalid
// QDateTime, so all three count as empty.
bool dataVazia(const LinhaRH &l, const QString &c)
{
    return !l.value(c).toDateTime().isValid();
}

// Drops the time of day, so two moments of the same day compare as equal in ValidaFerias.
QDate dia(const LinhaRH &l, const QString &c)
{
    return l.value(c).toDateTime().date();
}

} // namespace

QStringList TiposAjusteSalarial()
{
    return {u"Salário Base"_s, u"Dissídio"_s, u"Promoção"_s};
}

QStringList TiposDocumento()
{
    // The header numbers these by position, 0 to 7, so an entry put in the middle would shift the
    // number of those after it.
    return {u"CPF"_s,           u"RG"_s,           u"C.T.P.S"_s,          u"Título de Eleitor"_s,
            u"Cart. Nac. Habilitação"_s, u"Cert. Militar"_s, u"Doc. Estrangeiro"_s, u"Outros"_s};
}

QStringList CoresColaborador()
{
    return {u"Branco(a)"_s, u"Pardo(a) "_s,  u"Preto(a)"_s,
            u"Amarelo(a)"_s, u"Indígena "_s, u"Não declarado "_s};
}

QStringList Escolaridades()
{
    return {u"Fundamental Incompleto"_s,
            u"Fundamental Completo"_s,
            u"Médio Incompleto"_s,
            u"Médio Completo"_s,
            u"Superior Incompleto"_s,
            u"Superior Completo"_s,
            u"Pós-graduação Incompleto"_s,
            u"Pós-graduação Completo"_s,
            u"Pós-graduação - Mestrado Incompleto"_s,
            u"Pós-graduação - Mestrado Completo"_s,
            u"Pós-graduação - Doutor Incompleto"_s,
            u"Pós-graduação - Doutor Completo"_s};
}

int ProximoRegistro(const QList<LinhaRH> &lista, const QString &coluna)
{
    // Takes the last row, not the highest number, so the list must stand in ascending order of the
    // column. A last row numbered 7 gives 8; one whose column is missing or not a number reads as
    // 0 and gives 1.
    return lista.isEmpty() ? 1 : lista.last().value(coluna).toInt() + 1;
}

RecusaRH ValidaAlteracaoCargo(const LinhaRH &l, const QString &a)
{
    if (vazio(l, u"ALT_CARGO"_s))
        return {a + u", informe o Cargo, campo obrigatório. "_s, u"ALT_CARGO"_s};
    if (vazio(l, u"ALT_SETOR"_s))
        return {a + u", informe o Setor, campo obrigatório."_s, u"ALT_SETOR"_s};
    return {};
}

RecusaRH ValidaAjusteSalarial(const LinhaRH &l, const QString &a)
{
    if (vazio(l, u"TIPO_ALT"_s))
        return {a + u", informe o Tipo, campo obrigatório"_s, u"TIPO_ALT"_s};
    // Only a missing or blank salary stops here: a salary of 0 has the text "0" and passes.
    if (vazio(l, u"SALARIO"_s))
        return {a + u", informe o Salário, campo obrigatório."_s, u"SALARIO"_s};
    if (dataVazia(l, u"DATA_AJUSTE_SALARIAL"_s))
        return {a + u", informe a Data de Alteração, campo obrigatório."_s,
                u"DATA_AJUSTE_SALARIAL"_s};
    return {};
}

RecusaRH ValidaFerias(const LinhaRH &l, const QString &a)
{
    const QString v = a + u" Validar data.\r"_s;
    struct Exigida {
        const char16_t *coluna;
        const char16_t *texto;
    };
    // The order of the table is the order in which missing dates are reported.
    static const Exigida exigidas[] = {
        {u"DATA_FERIAS_INICIAL", u"Data inicial não cadastrada."},
        {u"DATA_FERIAS_RETORNO", u"Data de retorno não cadastrada."},
        {u"DATA_REF_PERIODOINICIAL", u"Data referente ao período inicial não cadastrada."},
        {u"DATA_REF_PERIODOFINAL", u"Data referente ao período de retorno não cadastrada. "},
    };
    // All four dates must be present before the comparisons below, which rely on valid values.
    for (const Exigida &e : exigidas)
        if (dataVazia(l, QString::fromUtf16(e.coluna)))
            return {v + QString::fromUtf16(e.texto), QString::fromUtf16(e.coluna)};
    const QDate inicio = dia(l, u"DATA_FERIAS_INICIAL"_s);
    const QDate retorno = dia(l, u"DATA_FERIAS_RETORNO"_s);
    const QDate refInicio = dia(l, u"DATA_REF_PERIODOINICIAL"_s);
    const QDate refFim = dia(l, u"DATA_REF_PERIODOFINAL"_s);
    // The return must fall at least one day after the start: 10 March to 10 March is refused, 10
    // to 11 March passes.
    if (inicio >= retorno)
        return {v + u"Data de retorno menor ou igual a data inicial."_s, u"DATA_FERIAS_RETORNO"_s};
    if (refInicio >= refFim)
        return {v + u"Data referente ao período de retorno menor ou igual a data referente ao"
                    " período inicial."_s,
                u"DATA_REF_PERIODOFINAL"_s};
    // The reference period must begin before the leave does; its end is not compared with the
    // leave. For example, a reference of 1 Feb 2024 to 31 Jan 2025 with a leave from 10 Mar to 9
    // Apr 2025 passes all three comparisons.
    if (refInicio >= inicio)
        return {v + u"Data referente ao período inicial maior ou igual a data inicial. "_s,
                u"DATA_REF_PERIODOINICIAL"_s};
    return {};
}

RecusaRH ValidaAfastamento(const LinhaRH &l, const QString &a)
{
    if (vazio(l, u"MOTIVO"_s))
        return {a + u", informe o Motivo do afastamento,campo obrigatório."_s, u"MOTIVO"_s};
    if (dataVazia(l, u"DATA_AFASTAMENTO"_s))
        return {a + u", informe a data do afastamento,campo obrigatório."_s,
                u"DATA_AFASTAMENTO"_s};
    return {};
}

RecusaRH ValidaDocumento(const LinhaRH &l, const QString &a)
{
    // A type held as the number 0 is accepted, since its text "0" is not blank.
    if (vazio(l, u"TIPO_DOC"_s))
        return {a + u", informe o Tipo do Documento,campo obrigatório."_s, u"TIPO_DOC"_s};
    // The picture is tested as raw bytes, because vazio would turn it into text and trim it.
    if (l.value(u"IMAGEM"_s).toByteArray().isEmpty())
        return {a + u", anexar documento. "_s, u"IMAGEM"_s};
    return {};
}

void AplicaAlteracaoCargo(LinhaRH &c, const LinhaRH &l, const std::optional<Cargo> &cargo,
                          const std::optional<Setor> &setor)
{
    c[u"CARGO"_s] = l.value(u"ALT_CARGO"_s);
    c[u"SETOR"_s] = l.value(u"ALT_SETOR"_s);
    // When no position or sector is given, nulls are written, so the hours and codes of the
    // previous position do not stay beside the new names.
    c[u"HORA_TRABALHO"_s] = cargo ? QVariant(cargo->horasTrabalho) : QVariant();
    c[u"COD_CARGO"_s] = cargo ? QVariant(cargo->codigo) : QVariant();
    c[u"COD_SETOR"_s] = setor ? QVariant(setor->codigo) : QVariant();
}

void AplicaAjusteSalarial(LinhaRH &c, const LinhaRH &l)
{
    c[u"SALARIO"_s] = l.value(u"SALARIO"_s);
}

RecusaRH PodeAdicionarAjuste(const LinhaRH &c, const QString &a)
{
    // The adjustment belongs to a position: PodeRemoverAjuste later compares the position name
    // kept in the row with the employee's.
    if (vazio(c, u"CARGO"_s))
        return {a + u", cadastrar o Cargo e Setor do Colaborador antes de cadastrar o Salario."_s,
                {}, u"Cargo e Setor"_s};
    return {};
}

RecusaRH PodeRemoverAlteracaoCargo(const LinhaRH &c, const LinhaRH &l, const QString &a)
{
    // Names are compared, not codes, as exact text with case and spaces counting. A null and an
    // empty text are equal here.
    if (l.value(u"ALT_CARGO"_s).toString() != c.value(u"CARGO"_s).toString())
        return {a + u", exclusão não permitida. Cadastro referente a um cargo antigo.Favor"
                    " cadastrar um novo registro."_s,
                {}, u"Cargo e Setor"_s};
    if (l.value(u"ALT_SETOR"_s).toString() != c.value(u"SETOR"_s).toString())
        return {a + u", exclusão não permitida. Cadastro referente a um setor antigo.Favor"
                    " cadastrar um novo registro."_s,
                {}, u"Cargo e Setor"_s};
    return {};
}

RecusaRH PodeRemoverAjuste(const LinhaRH &c, const LinhaRH &l, const QString &a)
{
    if (l.value(u"CARGO_REF_SALARIO"_s).toString() != c.value(u"CARGO"_s).toString())
        return {a + u", exclusão não permitida. Cadastro de salário referente a um cargo antigo."
                    " Favor cadastrar um novo registro de salário."_s,
                {}, u"Salários"_s};
    return {};
}

void RestauraCargoSetor(LinhaRH &c, const LinhaRH *linhaAtual, const std::optional<Cargo> &cargo,
                        const std::optional<Setor> &setor)
{
    // No row left means no known position, so the same five columns that AplicaAlteracaoCargo
    // fills are emptied.
    if (!linhaAtual) {
        for (const QString &col : {u"CARGO"_s, u"SETOR"_s, u"HORA_TRABALHO"_s, u"COD_CARGO"_s,
                                   u"COD_SETOR"_s})
            c[col] = QVariant();
        return;
    }
    // The names come from the row but the hours and codes from the two lookups, so the caller must
    // pass the position and sector that belong to this very row.
    AplicaAlteracaoCargo(c, *linhaAtual, cargo, setor);
}

double SalarioPorPercentual(double piso, double percentual)
{
    // For a floor of 1234.56 and 5 percent: 61.728 + 1234.56 = 1296.288, rounded once at the end
    // to 1296.29. A negative percentage lowers the salary.
    return ArredondaValor(piso * percentual / 100.0 + piso, 2);
}

} // namespace tarvo::hr
