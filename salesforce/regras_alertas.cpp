/*
 * Checks, saves, deletes and lists the alert rules, and supplies the colour palette they draw on.
 * A save first checks the right, then returns a refusal naming a column when the rule is
 * incomplete, then normalises a copy and throws Error for what does not fit the table. The write
 * itself runs in a transaction that may be repeated. The user and company come from the
 * application context and serve the right check, while the rules are read and written without a
 * company. The datasets are set up closed and are opened by the search and by the palette's
 * reopening.
 */
#include "salesforce/regras_alertas.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "salesforce/pdas_config.h"
#include "salesforce/shared/rotinas_pda.h"

#include <cmath>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// NUMERIC(15,3)
constexpr double kMaiorValor = 999999999999.999;

// Saving and deleting call this before any other work. It throws when the right is missing, so the
// callers have no result to test.
void exigeDireitoRegras(db::Database &db, app::Direito direito)
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    db::TRyApplicationContextCompanyData e;
    db::TRyApplicationContext::GetCompanyData(e);
    app::exigeDireito(db, e.companyCode, u.userCode, SistemaAdmAfv(), kMenuComercialAfv,
                      kItemRegrasAlertas, direito);
}

// An absent value becomes an invalid QVariant, which is bound as NULL. The isfinite test is needed
// beside the size test because a NaN compares false with the maximum and would pass it.
QVariant valorDaColuna(const std::optional<double> &v, const char *coluna)
{
    if (!v)
        return {};
    if (!std::isfinite(*v) || std::fabs(*v) > kMaiorValor)
        throw Error(u"Valor fora do tamanho da coluna %1."_s.arg(QString::fromLatin1(coluna)));
    return *v;
}

// An empty operator is let through: limit 2 may have none, and ValidaRegraAlerta has already
// refused a rule without the first.
void exigeNaLista(const QString &valor, const QStringList &lista, const char *coluna)
{
    if (!valor.isEmpty() && !lista.contains(valor))
        throw Error(u"Valor inválido para a coluna %1: '%2'."_s.arg(QString::fromLatin1(coluna),
                                                                   valor));
}

} // namespace

QStringList OperadoresLimite1()
{
    return {u"="_s, u">"_s, u">="_s, u"<"_s, u"<="_s};
}

QStringList OperadoresLimite2()
{
    return {u"<"_s, u"<="_s};
}

// Tests what excludes a second limit, so an operator outside the list also answers true here; the
// save turns that one away in exigeNaLista.
bool Limite2Habilitado(const QString &operador1)
{
    const QString op = operador1.trimmed();
    return op != u"<"_s && op != u"<="_s && op != u"="_s;
}

// Stops at the first refusal. VALOR_1 is tested first, and the comparison of the limits at the end
// relies on it when it reads the value.
std::optional<RecusaCadastro> ValidaRegraAlerta(const RegraAlerta &r)
{
    if (!r.VALOR_1)
        return RecusaCadastro{u"Informe o Valor Limite 1. Operação cancelada!"_s, u"VALOR_1"_s};
    if (r.OPERADOR_1.trimmed().isEmpty())
        return RecusaCadastro{u"Informe o Operador do Limite 1. Operação cancelada!"_s,
                              u"OPERADOR_1"_s};
    if (Limite2Habilitado(r.OPERADOR_1)) {
        // Limit 2 is both or neither: with both empty the rule is a single comparison, and one
        // without the other is refused on the column that is still empty.
        const bool op2 = !r.OPERADOR_2.trimmed().isEmpty();
        if (r.VALOR_2 && !op2)
            return RecusaCadastro{u"Informe Operador 2 ou Limpe o Valor 2. Operação cancelada!"_s,
                                  u"OPERADOR_2"_s};
        if (!r.VALOR_2 && op2)
            return RecusaCadastro{u"Informe Valor 2 ou Limpe o Operador 2. Operação cancelada!"_s,
                                  u"VALOR_2"_s};
    }
    if (r.COR.trimmed().isEmpty())
        return RecusaCadastro{u"Escolha a cor de Exibição da Mensagem. Operação cancelada!"_s,
                              u"COR"_s};
    if (r.MENSAGEM.trimmed().isEmpty())
        return RecusaCadastro{u"Informe a mensagem de Exibição da Regra. Operação cancelada!"_s,
                              u"MENSAGEM"_s};
    // The limits must differ: 10 and 10 is refused, 10 and 10.5 passes. A second value left beside
    // "=", "<" or "<=" is ignored here, since the save drops it.
    if (Limite2Habilitado(r.OPERADOR_1) && r.VALOR_2 && !(*r.VALOR_1 < *r.VALOR_2))
        return RecusaCadastro{u"Valor Limite 1 deve ser inferior ao Valor Limite 2.\n"
                              "Operação cancelada!"_s,
                              u"VALOR_1"_s};
    return std::nullopt;
}

ResultadoCadastro GravaRegraAlerta(db::Database &db, const RegraAlerta &regra)
{
    // The sign of REGRA chooses the right here and INSERT or UPDATE below; the two tests must stay
    // the same, or a user could be checked for one action and perform the other.
    exigeDireitoRegras(db, regra.REGRA > 0 ? app::Direito::Alterar : app::Direito::Incluir);
    ResultadoCadastro r;
    r.recusa = ValidaRegraAlerta(regra);
    if (r.recusa)
        return r;
    RegraAlerta g = regra;
    g.OPERADOR_1 = g.OPERADOR_1.trimmed();
    // Clears what the validation skipped: a rule changed from "> 5 and < 9" to "= 5" is stored
    // without the 9 and its operator.
    if (!Limite2Habilitado(g.OPERADOR_1)) {
        g.VALOR_2.reset();
        g.OPERADOR_2.clear();
    }
    exigeNaLista(g.OPERADOR_1, OperadoresLimite1(), "OPERADOR_1");
    exigeNaLista(g.OPERADOR_2.trimmed(), OperadoresLimite2(), "OPERADOR_2");
    // The accents go before the length is measured, so the limit of 250 applies to the text that
    // is stored.
    const QString mensagem = RetiraAcentosPda(g.MENSAGEM.trimmed());
    if (mensagem.size() > 250)
        throw Error(u"Valor longo demais para a coluna MENSAGEM: %1 caracteres, o máximo é 250."_s
                        .arg(mensagem.size()));
    if (g.COR.trimmed().size() > 15)
        throw Error(u"Valor longo demais para a coluna COR."_s);
    // One list serves both statements. Its order follows their first six placeholders, and the
    // rule's number is appended last, where the INSERT has REGRA and the UPDATE its WHERE.
    const QVariantList valores{valorDaColuna(g.VALOR_1, "VALOR_1"), g.OPERADOR_1,
                               valorDaColuna(g.VALOR_2, "VALOR_2"),
                               g.OPERADOR_2.trimmed().isEmpty() ? QVariant()
                                                                : QVariant(g.OPERADOR_2.trimmed()),
                               mensagem, g.COR.trimmed()};
    // The block may run again from the start, so the next number is taken inside it, in the same
    // transaction as the INSERT; an attempt does not reuse the number of the one before.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        if (g.REGRA <= 0) {
            r.id = app::ProximoCodigo(db, u"REGRA"_s, u"AFVC_REGRAS_VLR_KG"_s);
            db.exec(u"INSERT INTO AFVC_REGRAS_VLR_KG (VALOR_1, OPERADOR_1, VALOR_2, OPERADOR_2,"
                    " MENSAGEM, COR, REGRA) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    valores + QVariantList{r.id});
        } else {
            r.id = g.REGRA;
            // No row written means the rule no longer exists; the Error leaves before the commit.
            if (db.write(u"UPDATE AFVC_REGRAS_VLR_KG SET VALOR_1 = ?, OPERADOR_1 = ?,"
                         " VALOR_2 = ?, OPERADOR_2 = ?, MENSAGEM = ?, COR = ? WHERE REGRA = ?"_s,
                         valores + QVariantList{r.id}) == 0)
                throw Error(u"Regra %1 não encontrada."_s.arg(r.id));
        }
        tx.commit();
    });
    return r;
}

// A number that matches no rule deletes nothing and raises no error.
void ExcluiRegraAlerta(db::Database &db, int regra)
{
    exigeDireitoRegras(db, app::Direito::Excluir);
    db::Transaction tx(db);
    db.exec(u"DELETE FROM AFVC_REGRAS_VLR_KG WHERE REGRA = ?"_s, {regra});
    tx.commit();
}

// The number is compared as text so that part of it can be searched: "1" with semelhanca finds 1,
// 10 and 21, without it just 1. The selected columns must keep the names of the fields declared in
// DadosRegrasAlertas.
void PesquisaRegrasAlerta(db::Dataset &regras, const QString &texto, bool semelhanca, bool todos)
{
    QString sql = u"SELECT REGRA, VALOR_1, OPERADOR_1, VALOR_2, OPERADOR_2, MENSAGEM, COR"
                  " FROM AFVC_REGRAS_VLR_KG"_s;
    QVariantList valores;
    if (!todos) {
        sql += u" WHERE CAST(REGRA AS VARCHAR(12))"_s +
               (semelhanca ? db::likeOperator() : u" = ?"_s);
        valores << (semelhanca ? db::likeContains(texto.trimmed()) : texto.trimmed());
    }
    sql += u" ORDER BY REGRA"_s;
    regras.Close();
    regras.setSql(sql);
    regras.setParams(valores);
    regras.Open();
}

DadosRegrasAlertas::DadosRegrasAlertas(db::Database &db)
    : adodtsRegAlertas(db), adodtsPaletaCores(db), db_(&db)
{
    using T = db::FieldType;
    adodtsRegAlertas.setName(u"adodtsRegAlertas"_s);
    adodtsRegAlertas.addField(u"REGRA"_s, T::Integer).SetDisplayLabel(u"Regra"_s);
    // Declares value and operator of each limit in turn, so both pairs get the same format: three
    // decimals, as in the column, and two characters, enough for ">=".
    for (const auto &[valor, operador, n] :
         {std::tuple{"VALOR_1", "OPERADOR_1", 1}, std::tuple{"VALOR_2", "OPERADOR_2", 2}}) {
        db::Field &v = adodtsRegAlertas.addField(QString::fromLatin1(valor), T::Numeric,
                                                 db::FieldKind::Data, 0, 3);
        v.SetDisplayLabel(u"Valor %1"_s.arg(n));
        v.SetDisplayFormat(u"0.000"_s);
        adodtsRegAlertas
            .addField(QString::fromLatin1(operador), T::String, db::FieldKind::Data, 2)
            .SetDisplayLabel(u"Operador %1"_s.arg(n));
    }
    adodtsRegAlertas.addField(u"MENSAGEM"_s, T::String, db::FieldKind::Data, 250)
        .SetDisplayLabel(u"Mensagem"_s);
    adodtsRegAlertas.addField(u"COR"_s, T::String, db::FieldKind::Data, 15).SetVisible(false);
    adodtsRegAlertas.setSql(u"SELECT REGRA, VALOR_1, OPERADOR_1, VALOR_2, OPERADOR_2, MENSAGEM,"
                            " COR FROM AFVC_REGRAS_VLR_KG ORDER BY REGRA"_s);
    adodtsPaletaCores.setName(u"adodtsPaletaCores"_s);
    adodtsPaletaCores.setSql(
        u"SELECT ID, DESCRICAO, HEXADECIMAL FROM AFVC_PALETA_CORES ORDER BY ID"_s);
}

void DadosRegrasAlertas::ReabrePaleta()
{
    adodtsPaletaCores.Close();
    adodtsPaletaCores.Open();
}

const QList<CorPaleta> &CoresPaleta()
{
    static const QList<CorPaleta> cores{
        {u"Amarelo Claro"_s, u"#FFF176"_s},  {u"Amarelo Escuro"_s, u"#FFD600"_s},
        {u"Azul Claro"_s, u"#4FC3F7"_s},     {u"Azul Escuro"_s, u"#1976D2"_s},
        {u"Verde Claro"_s, u"#81C784"_s},    {u"Verde Escuro"_s, u"#2E7D32"_s},
        {u"Vermelho Claro"_s, u"#F44336"_s}, {u"Vermelho Escuro"_s, u"#B71C1C"_s},
        {u"Roxo Claro"_s, u"#B39DDB"_s},     {u"Roxo Escuro"_s, u"#673AB7"_s},
    };
    return cores;
}

// A colour is recognised by its code and not by its name, so running this again adds no duplicate,
// and a colour whose description was changed stays as it is.
void SemeiaPaletaCores(db::Database &db)
{
    db::Transaction tx(db);
    for (const CorPaleta &c : CoresPaleta()) {
        if (db.scalar(u"SELECT COUNT(*) FROM AFVC_PALETA_CORES WHERE HEXADECIMAL = ?"_s,
                      {c.hexadecimal})
                .toInt() > 0)
            continue;
        db.exec(u"INSERT INTO AFVC_PALETA_CORES (DESCRICAO, HEXADECIMAL) VALUES (?, ?)"_s,
                {c.descricao, c.hexadecimal});
    }
    tx.commit();
}

} // namespace tarvo::salesforce
