/*
 * Lists, searches, checks, saves and deletes the rows of CE_FISCAL through a dataset the caller
 * owns, and supplies the choices and messages of its edit page. The plain list and the searches
 * end in one helper that closes the dataset, rebuilds its SELECT with the company as first
 * parameter and reopens it; one column table drives both that SELECT and the titles. A save runs
 * the checks, then opens a transaction in which the code is drawn, the row posted and an
 * alteration audited. A deletion first looks for products that use the code, and takes the
 * record's image while the row still exists.
 */
#include "catalogue/fiscal_texts.h"

#include "framework/app/ry_db_statements.h"
#include "framework/app/audit_log.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/db/like_pattern.h"

#include <QSqlQuery>

namespace tarvo::catalogue {

namespace {

// The literals hold accented UTF-8 text; read as Latin-1, each accented letter would turn into two
// wrong characters.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

const QString codigo = QStringLiteral("COD_FISCAL");

// One entry feeds both the SELECT list and the titles set on opening, so a column added to the
// table is read and captioned with no other change.
struct Coluna {
    const char *nome;
    const char *titulo; // empty: not shown in the list
};

// The list's columns in order; the last two are kept in the record but not shown.
const Coluna colunas[] = {
    {"COD_FISCAL", "Código"},
    {"DESCRICAO", "Descrição"},
    {"APL_TXT_FIS_TODOS_CLI", "Todos Clientes"},
    {"TRIB_ICMS", "Tributação ICMS"},
    {"TOT_AUXILIAR", "Totalizador Auxiliar"},
    {"CFOP_AUX", "CFOP Auxiliar"},
    {"ESCRITURACAO_LV_ICMS", "Tipo Escrituração"},
    {"TRIB_ICMS_ECF", ""},
    {"COD_EMP", ""},
};

QString listaColunas()
{
    QStringList names;
    for (const Coluna &c : colunas)
        names << QLatin1String(c.nome);
    return names.join(QStringLiteral(", "));
}

QList<Opcao> opcoes(std::initializer_list<std::pair<const char *, const char *>> items)
{
    QList<Opcao> out;
    for (const auto &[code, text] : items)
        out.append({u8(code), u8(text)});
    return out;
}

// Empty text does not count as digits, so a code search on an empty box finds nothing; "12" passes
// and "12a" fails.
bool soDigitos(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

// The condition is appended to the WHERE clause as it stands, so it must be empty or start with "
// AND", and its values must follow the order of its question marks.
void abreCom(db::Dataset &rows, int company, const QString &condition, const QVariantList &values)
{
    rows.Close();
    rows.setSql(QStringLiteral("SELECT ") + listaColunas() +
                QStringLiteral(" FROM CE_FISCAL WHERE COD_EMP = ?") + condition +
                QStringLiteral(" ORDER BY COD_FISCAL"));
    // The company fills the first question mark, ahead of those in the condition: a search for
    // code 12 in company 1 binds 1, 12.
    rows.setParams(QVariantList{company} + values);
    rows.Open();
}

bool emEdicao(const db::Dataset &rows)
{
    return rows.State() == db::DatasetState::Insert || rows.State() == db::DatasetState::Edit;
}

} // namespace

QString sistemaTextosFiscais()
{
    return QStringLiteral("Estoques");
}

QString rotinaTextosFiscais()
{
    return QStringLiteral("UF_frmTextosFiscais");
}

QString tabelaTextosFiscais()
{
    return QStringLiteral("CE_FISCAL");
}

QString msgTributacaoInvalida()
{
    return u8("Tributação de ICMS inválida!");
}

namespace {

// The situation table's lines after its title: code, hyphen, text.
const char *const situacoes[] = {
    "00-Tributada Integralmente",
    "10-Tributada e com cobrança do ICMS por subst.Tribut.",
    "20-Com redução de base de cálculo",
    "30-Isenta ou não Tributada e com cobrança do ICMS por subst.Tribut.",
    "40-Isenta",
    "41-Não tributada",
    "50-Suspensão",
    "51-Diferimento",
    "60-ICMS cobrado anteriormente por substituição tributária",
    "70-Com redução base de cálculo e cobrança do ICMS por subst.Tribut.",
    "90-Outras",
    "101-Tributada pelo Simples Nacional com permissão de crédito",
    "102-Tributada pelo Simples Nacional sem permissão de crédito",
    "103-Isenção de ICMS no Simples Nacional para faixa de receita bruta",
    "201-Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por "
    "substituição tributária",
    "202-Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por "
    "substituição tributária",
    "203-Isenção de ICMS no Simples Nacional para faixa de receita bruta e com cobrança do "
    "ICMS por substituição tributária",
    "300-Imune",
    "400-Não tributada pelo Simples Nacional",
    "500-ICMS cobrado anteriormente por substituição tributária(substituído) ou por "
    "antecipação",
    "900-Outros",
};

} // namespace

// Built from the same lines that seed CE_CST, so the help text and the seeded codes agree.
QString msgTabelaTributacaoIcms()
{
    QString text = u8("Tabela Tributação pelo ICMS\n");
    for (const char *linha : situacoes)
        text += u8(linha) + QLatin1Char('\n');
    return text;
}

// Runs in one transaction, so a failure halfway does not leave part of the codes added.
void seedSituacoesIcms(db::Database &db)
{
    db::Transaction tx(db);
    int seq = 0;
    for (const char *linha : situacoes) {
        // Counted before the test for an existing row, so a skipped code still uses up its place:
        // with "10" already stored, "20" is still written with SEQ 3.
        ++seq;
        const QString text = u8(linha);
        // The first hyphen splits the line: "00-Tributada Integralmente" gives code "00" and
        // description "Tributada Integralmente".
        const qsizetype hyphen = text.indexOf(QLatin1Char('-'));
        const QString code = text.left(hyphen);
        if (!db.scalar(QStringLiteral("SELECT 1 FROM CE_CST WHERE COD_CST = ?"), {code}).isNull())
            continue;
        db.exec(QStringLiteral("INSERT INTO CE_CST (COD_CST, DESCRICAO, SEQ) VALUES (?, ?, ?)"),
                {code, text.mid(hyphen + 1), seq});
    }
    tx.commit();
}

QString msgTipoEscrituracaoInvalido()
{
    return u8("Tipo de Escrituração inválido!");
}

QString msgAjudaTipoEscrituracao()
{
    return u8("Regra de Lançamento\n"
              "(Aliq.ICMS = 0 => escritura em Isentas\n"
              "Red.BC ICMS => escritura em Isentas\n"
              "Substituição Tributária => escritura em Outras\n"
              "Demais Casos => Base de Cálculo do ICMS)");
}

QString msgTextoFiscalVinculado()
{
    return u8("Texto Fiscal está vinculado à um ou mais produtos. Exclusão não permitida!");
}

void abreTextosFiscais(db::Dataset &rows, int company)
{
    rows.setUpdateTable(tabelaTextosFiscais());
    // A handler the caller set beforehand is kept, and the titles are then not set here. Otherwise
    // the handler stays on the dataset, so a later search that reopens it sets them again.
    if (!rows.AfterOpen)
        rows.AfterOpen = [](db::Dataset &opened) {
            for (const Coluna &c : colunas) {
                if (db::Field *field = opened.FindField(QLatin1String(c.nome))) {
                    // An empty title hides the field but leaves it in the record, so COD_EMP can
                    // still be set on a new row.
                    field->SetVisible(*c.titulo != '\0');
                    if (*c.titulo != '\0')
                        field->SetDisplayLabel(u8(c.titulo));
                }
            }
        };
    abreCom(rows, company, QString(), {});
}

void pesquisaTextosFiscais(db::Dataset &rows, int company, CampoPesquisa campo,
                           const QString &texto, bool semelhanca)
{
    const db::Dialect &dialect = rows.database()->dialect();
    if (campo == CampoPesquisa::Codigo) {
        if (!soDigitos(texto)) {
            // A condition that is never true still opens the dataset, so the list is emptied with
            // its columns in place and the typed text never meets the numeric column.
            abreCom(rows, company, QStringLiteral(" AND 1 = 0"), {});
        } else if (semelhanca) {
            // The number is compared as text here: typing 12 finds 12, 112 and 120.
            abreCom(rows, company, QStringLiteral(" AND CAST(COD_FISCAL AS VARCHAR(20))") + db::likeOperator(),
                    {db::likeContains(texto)});
        } else {
            // Compared as a number, so leading zeros do not matter: "012" finds code 12.
            abreCom(rows, company, QStringLiteral(" AND COD_FISCAL = ?"), {texto.toLongLong()});
        }
        return;
    }
    // Column and placeholder get the same folding; with only one side folded, equal texts could
    // miss each other.
    const QString column = dialect.foldExpression(QStringLiteral("DESCRICAO"));
    const QString value = dialect.foldExpression(QStringLiteral("?"));
    if (semelhanca)
        abreCom(rows, company, QStringLiteral(" AND ") + column + db::likeOperator(value),
                {db::likeContains(texto)});
    else
        abreCom(rows, company, QStringLiteral(" AND ") + column + QStringLiteral(" = ") + value,
                {texto});
}

QList<Opcao> situacoesIcms(db::Database &db)
{
    QList<Opcao> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_CST, DESCRICAO FROM CE_CST ORDER BY SEQ"));
    while (q.next()) {
        // Trimmed because padding from a fixed-width column would show before the hyphen and be
        // carried into the chosen code.
        const QString code = q.value(0).toString().trimmed();
        out.append({code, code + QStringLiteral(" - ") + q.value(1).toString()});
    }
    return out;
}

QList<Opcao> cfopsAuxiliares(db::Database &db, int company)
{
    QList<Opcao> out;
    // TCFO may hold a code on several rows: grouping leaves one, and MIN picks a single
    // description for it.
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_FISCAL, MIN(DESCRICAO) FROM TCFO "
                                         "WHERE COD_EMP = ? AND COD_FISCAL IS NOT NULL "
                                         "GROUP BY COD_FISCAL ORDER BY COD_FISCAL"),
                          {company});
    while (q.next()) {
        const QString code = q.value(0).toString().trimmed();
        out.append({code, code + QStringLiteral(" - ") + q.value(1).toString().trimmed()});
    }
    return out;
}

QList<Opcao> opcoesTotalizador()
{
    return opcoes({{"", ""}, {"1", "1 - Lei 11.196/5"}});
}

QList<Opcao> opcoesEscrituracao()
{
    return opcoes({{"0", "0-Isentas"}, {"1", "1-Outras"}, {"2", "2-Regra do Lançamento"}});
}

QList<Opcao> opcoesTributacaoEcf()
{
    return opcoes({{"00", "00-Posição da alíquota (7,12,18,25)"},
                   {"97", "97-Não Incidência"},
                   {"98", "98-Isenção"},
                   {"99", "99-Substituição Tributária"}});
}

// Reads the current row and changes nothing, so it can run before the save opens its transaction.
// With both fields wrong, the ICMS situation is the one reported.
Verificacao verificaTextoFiscal(const db::Dataset &rows)
{
    if (rows.FieldByName(QStringLiteral("TRIB_ICMS")).AsString().trimmed().isEmpty())
        return Verificacao::TributacaoInvalida;
    const QString tipo = rows.FieldByName(QStringLiteral("ESCRITURACAO_LV_ICMS")).AsString();
    if (tipo != QLatin1String("0") && tipo != QLatin1String("1") && tipo != QLatin1String("2"))
        return Verificacao::TipoEscrituracaoInvalido;
    return Verificacao::Aceita;
}

int proximoCodigoTextoFiscal(db::Database &db)
{
    return app::ProximoCodigo(db, QStringLiteral("COD_FISCAL"), QStringLiteral("CE_FISCAL"));
}

bool textoFiscalEmUso(db::Database &db, int codFiscal)
{
    // A row from either table is enough to block the deletion. The code is bound twice, once for
    // each question mark.
    return !db.scalar(QStringLiteral("SELECT 1 FROM CE_PRODUTOS WHERE COD_FISCAL = ? "
                                     "UNION ALL "
                                     "SELECT 1 FROM CE_PRODUTOS_TRIB WHERE COD_FISCAL = ?"),
                      {codFiscal, codFiscal})
                .isNull();
}

Verificacao gravaTextoFiscal(db::Dataset &rows, const Operador &op,
                             const std::function<void()> &post)
{
    // Thrown rather than returned, unlike a refused check: there is no row to save at all.
    if (!emEdicao(rows))
        throw Error(u8("Nenhum texto fiscal em inclusão ou alteração."));
    const Verificacao check = verificaTextoFiscal(rows);
    if (check != Verificacao::Aceita)
        return check;

    db::Database &db = *rows.database();
    const bool inserting = rows.State() == db::DatasetState::Insert;
    // Opened before the code is drawn and committed only at the end, so an early return or an
    // exception does not leave a half-finished save.
    db::Transaction tx(db);
    QString anterior;
    if (inserting) {
        rows.FieldByName(QStringLiteral("COD_EMP")).SetValue(op.company);
        rows.FieldByName(codigo).SetValue(proximoCodigoTextoFiscal(db));
    } else {
        // The old values must be taken while the row is still being edited; after the post they
        // can no longer be told from the new ones.
        app::MontaImagemRegistro(rows, QStringLiteral("OV"), anterior);
    }
    // Kept now because the save may read the list again and leave the dataset on another row.
    const int code = rows.FieldByName(codigo).AsInteger();
    if (post) {
        post();
    } else {
        // The right asked for follows the state the row had on entry. When `post` is given, no
        // right is checked here.
        app::exigeDireito(db, op.company, op.user, sistemaTextosFiscais(), menuTextosFiscais,
                          itemTextosFiscais,
                          inserting ? app::Direito::Incluir : app::Direito::Alterar);
        rows.Post();
    }
    if (emEdicao(rows))
        return Verificacao::Aceita; // not written: the transaction is undone on the way out
    if (!inserting) {
        // The list may have been read again: the image is the saved record's.
        if (rows.Active())
            rows.Locate(codigo, code);
        QString atual;
        app::MontaImagemRegistro(rows, QStringLiteral("VA"), atual);
        // Written before the commit, so the alteration and its audit record stand or fall
        // together.
        app::GravaLogTabela(db, rotinaTextosFiscais(), tabelaTextosFiscais(), op.userName,
                            QStringLiteral("SALVAR"), db.serverDateTime(), anterior, atual);
    }
    tx.commit();
    return Verificacao::Aceita;
}

Exclusao excluiTextoFiscal(db::Dataset &rows, const Operador &op,
                           const std::function<bool()> &remove)
{
    if (!rows.Active() || rows.IsEmpty() || rows.State() != db::DatasetState::Browse)
        return Exclusao::NaoExcluido;
    db::Database &db = *rows.database();
    // Tested before `remove` is called, so the user is not asked to confirm a deletion that would
    // be refused.
    if (textoFiscalEmUso(db, rows.FieldByName(codigo).AsInteger()))
        return Exclusao::EmUso;
    QString imagem;
    // Taken before the deletion, as the row cannot be read afterwards.
    app::MontaImagemRegistro(rows, QStringLiteral("VA"), imagem);
    // The confirmation comes before any write: no transaction is held while the user answers.
    bool removed = false;
    if (remove) {
        removed = remove();
    } else {
        app::exigeDireito(db, op.company, op.user, sistemaTextosFiscais(), menuTextosFiscais,
                          itemTextosFiscais, app::Direito::Excluir);
        db::Transaction tx(db);
        rows.Delete();
        tx.commit();
        removed = true;
    }
    if (!removed)
        return Exclusao::NaoExcluido;
    app::GravaLogTabela(db, rotinaTextosFiscais(), tabelaTextosFiscais(), op.userName,
                        QStringLiteral("EXCLUIR"), db.serverDateTime(), QString(), imagem);
    return Exclusao::Excluido;
}

} // namespace tarvo::catalogue
