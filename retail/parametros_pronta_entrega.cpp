/*
 * Loads everything the van-sales parameter wizard shows, checks what was filled in and stores it
 * back for one company. The readers turn NULL columns into 0 or empty text, and the save turns
 * those back into NULL, so a value left unset survives a round trip. The two check functions touch
 * no database and return the first fault found; the save runs neither of them, so a caller runs
 * them beforehand. GravaParametrosProntaEntrega then goes through parameters, van list and rights
 * in that order inside a single transaction, and its first failing step ends it before the commit.
 */
#include "retail/parametros_pronta_entrega.h"

#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::retail {

namespace {

// Used for codes where 0 means "not chosen": 0 and negative numbers become an invalid QVariant,
// which is bound as NULL, while 12 is bound as 12. Without it an unset code would be stored as a
// real 0.
QVariant codigo(int valor)
{
    return valor > 0 ? QVariant(valor) : QVariant();
}

// The overload for the movement types, where 0 is a code like another: an optional holding 0 is
// bound as 0 and only an empty optional becomes NULL. Changing such a field to a plain int would
// pick the other overload and lose the 0.
QVariant codigo(const std::optional<int> &valor)
{
    return valor ? QVariant(*valor) : QVariant();
}

// The inverse of the optional overload of codigo: NULL reads as no value, a stored 0 as a value of
// 0.
std::optional<int> opcional(const QVariant &valor)
{
    return valor.isNull() ? std::nullopt : std::optional<int>(valor.toInt());
}

// The entry CFOP columns hold four characters; a longer code is refused, never cut.
QVariant cfop(const QString &valor, const char *coluna)
{
    // Spaces are trimmed before the length is measured, so " 5102 " is kept as "5102", while
    // "5.102" has five characters and throws. The exception surfaces in gravaParametros and
    // reaches the user through the save's message for that step. Blank text is stored as NULL.
    const QString texto = valor.trimmed();
    if (texto.size() > 4)
        throw Error(QStringLiteral("O CFOP \"%1\" não cabe em %2 (4 caracteres).")
                        .arg(texto, QLatin1String(coluna)));
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// Adds no separator between the two parts, so each caller ends its text with the space or line
// break it wants before "Msg.Original: ".
QString comOriginal(const QString &texto, const std::exception &e)
{
    return texto + QStringLiteral("Msg.Original: ") + errorMessage(e);
}

void gravaParametros(db::Database &db, int empresa, const ParametrosProntaEntrega &p)
{
    // An UPDATE of a company that has no row would change nothing and report no error, so the row
    // is made sure of first.
    GaranteParametrosProntaEntrega(db, empresa);
    // Values are bound by position: their order must follow the SET list, with the company last
    // for the WHERE. Anything but "S" in CONF_COD_BARRAS is stored as "N", the same rule the
    // reader applies.
    db.exec(QStringLiteral("UPDATE PE_PARAMETROS SET COD_DIV_CD = ?, TIPO_MOVTO_EMB = ?,"
                           " CLIENTE_EMB = ?, FORNECEDOR_EMB = ?, TRAT_FISCAL_NFE_EMB = ?,"
                           " CFOP_ENTRADA_EMB = ?, TIPO_MOVTO_RET = ?, CLIENTE_RET = ?,"
                           " FORNECEDOR_RET = ?, TRAT_FISCAL_NFE_RET = ?, CFOP_ENTRADA_RET = ?,"
                           " TIPO_CONF_PRE_VENDA = ?, CONF_COD_BARRAS = ? WHERE COD_EMP = ?"),
            {codigo(p.COD_DIV_CD), codigo(p.TIPO_MOVTO_EMB), codigo(p.CLIENTE_EMB),
             codigo(p.FORNECEDOR_EMB), codigo(p.TRAT_FISCAL_NFE_EMB),
             cfop(p.CFOP_ENTRADA_EMB, "CFOP_ENTRADA_EMB"), codigo(p.TIPO_MOVTO_RET),
             codigo(p.CLIENTE_RET), codigo(p.FORNECEDOR_RET), codigo(p.TRAT_FISCAL_NFE_RET),
             cfop(p.CFOP_ENTRADA_RET, "CFOP_ENTRADA_RET"), p.TIPO_CONF_PRE_VENDA,
             p.CONF_COD_BARRAS == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"),
             empresa});
}

// Replaces the whole list instead of comparing rows, so a van branch missing from the list is
// removed and an empty list leaves the company with none. The DELETE has to come first, or it
// would take the new rows with it. It relies on the caller's transaction to bring the old rows
// back when an INSERT fails.
void gravaVeiculos(db::Database &db, int empresa, const QList<VeiculoEmbarque> &veiculos)
{
    db.exec(QStringLiteral("DELETE FROM PE_VEICULOS_EMBARQUE WHERE COD_EMP = ?"), {empresa});
    for (const VeiculoEmbarque &v : veiculos)
        db.exec(QStringLiteral("INSERT INTO PE_VEICULOS_EMBARQUE (COD_EMP, COD_DIV, COD_VEI,"
                               " COD_TRANSP) VALUES (?, ?, ?, ?)"),
                {empresa, v.COD_DIV, codigo(v.COD_VEI), codigo(v.COD_TRANSP)});
}

// Grants or takes away one item of the van menu for the user "alvo", with "usuario" as the one
// acting. PATRIBUI alone carries the choice: the insert, change and delete flags are "S" in both
// cases. PROTINA_ACAO names the parameters item as the routine the action is made from, whichever
// item is being changed.
void atribui(db::Database &db, int empresa, int usuario, int alvo, int item, bool concede)
{
    app::PRC_ERP_ADMINISTRA_ACESSO_USUARIO(
        db, {.PCOD_EMPRESA = empresa,
             .PCOD_USER = alvo,
             .PSISTEMA = app::sistemaPrincipal(),
             .PMENU = kMenuProntaEntrega,
             .PITEM = item,
             .PINCLUIR = QStringLiteral("S"),
             .PALTERAR = QStringLiteral("S"),
             .PEXCLUIR = QStringLiteral("S"),
             .PPRODUTO = 1,
             .PATRIBUI = concede ? QStringLiteral("S") : QStringLiteral("N"),
             .PCOD_USER_ACAO = usuario,
             .PROTINA_ACAO = app::MenuRoutine{app::sistemaPrincipal(), kMenuProntaEntrega,
                                              kItemParametros}});
}

// The rights of every listed user; a failure names the right and stops the save.
std::optional<FalhaGravacaoPE> gravaAcessos(db::Database &db, int empresa, int usuario,
                                            QList<AcessoProntaEntrega> acessos)
{
    // Moves the acting user's row behind the others and keeps the order otherwise: with user 3
    // acting, rows 3, 7, 9 are handled as 7, 9, 3. The list is taken by value so that this leaves
    // the caller's copy alone.
    std::stable_partition(acessos.begin(), acessos.end(), [usuario](const AcessoProntaEntrega &a) {
        return a.COD_USER != usuario;
    });
    for (const AcessoProntaEntrega &a : acessos) {
        // "Parâmetros" stands last on purpose: in the acting user's own row the other two rights
        // are settled while he still holds the one that lets him change them. Moving it up could
        // make the remaining calls for his row fail.
        const struct {
            int item;
            bool concede;
            const char *nome;
        } direitos[] = {{kItemCarregamento, a.carregamento, "Carregamento"},
                        {kItemEncerramento, a.encerramento, "Encerramento"},
                        {kItemParametros, a.parametros, "Parâmetros"}};
        for (const auto &d : direitos) {
            try {
                atribui(db, empresa, usuario, a.COD_USER, d.item, d.concede);
            } catch (const std::exception &e) {
                // Returning at the first failure skips the remaining rights and users; those
                // already handled are undone because the caller returns without committing.
                return FalhaGravacaoPE{
                    comOriginal(QStringLiteral("Erro ao atribuir acessos aos usuários (%1)! ")
                                    .arg(QString::fromUtf8(d.nome)),
                                e)};
            }
        }
    }
    return std::nullopt;
}

} // namespace

namespace {

// Runs a list query that takes the company as its one bound value and must select code, shown text
// and description in that order. The code stays a QVariant as the database gave it; the two texts
// are trimmed.
QList<OpcaoPE> opcoes(db::Database &db, const QString &sql, int empresa)
{
    QSqlQuery q = db.exec(sql, {empresa});
    QList<OpcaoPE> lista;
    while (q.next())
        lista.append({q.value(0), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    return lista;
}

} // namespace

ListasPE LeListasProntaEntrega(db::Database &db, int empresa)
{
    ListasPE l;
    l.filiais = opcoes(db,
                       QStringLiteral("SELECT COD_DIV, COD_DIV, RAZAO_SOCIAL FROM TDIVISAO"
                                      " WHERE COD_EMP = ? ORDER BY COD_DIV"),
                       empresa);
    // The queries select the code twice, so the shown text starts as the bare code. Here it
    // becomes four digits, a dash and the name: branch 5 gives "0005-" plus its name, and branch
    // 12 gives "0012-" plus its name.
    for (OpcaoPE &o : l.filiais)
        o.texto = QStringLiteral("%1-%2").arg(o.codigo.toInt(), 4, 10, QLatin1Char('0')).arg(o.descricao);
    l.tiposMovimento = opcoes(db,
                              QStringLiteral("SELECT COD_TIPO_OP, COD_TIPO_OP, APELIDO FROM"
                                             " VD_TIPOMOVTO WHERE COD_EMP = ? ORDER BY COD_TIPO_OP"),
                              empresa);
    for (OpcaoPE &o : l.tiposMovimento)
        o.texto = QStringLiteral("%1 - %2").arg(o.codigo.toInt()).arg(o.descricao);
    l.tratamentos = opcoes(db,
                           QStringLiteral("SELECT COD_TRAT_FISC, COD_TRAT_FISC, DESCRICAO FROM"
                                          " NF_TRAT_FISC WHERE COD_EMP = ? ORDER BY DESCRICAO"),
                           empresa);
    l.cfops = opcoes(db,
                     QStringLiteral("SELECT COD_FISCAL, COD_FISCAL, DESCRICAO FROM TCFO"
                                    " WHERE COD_EMP = ? ORDER BY DESCRICAO"),
                     empresa);
    l.veiculos = opcoes(db,
                        QStringLiteral("SELECT COD_VEI, COD_VEI, MODELO FROM LG_VEICULO"
                                       " WHERE COD_EMP = ? ORDER BY MODELO"),
                        empresa);
    l.transportadoras = opcoes(db,
                               QStringLiteral("SELECT COD_TRANSP, COD_TRANSP, RAZAO_SOCIAL FROM"
                                              " NF_TRANSP WHERE COD_EMP = ? ORDER BY RAZAO_SOCIAL"),
                               empresa);
    return l;
}

void GaranteParametrosProntaEntrega(db::Database &db, int empresa)
{
    // ON CONFLICT leaves the decision to the database: an existing row keeps its values, and a
    // second simultaneous insert does nothing instead of failing. It can therefore be called
    // before every save.
    db.exec(QStringLiteral("INSERT INTO PE_PARAMETROS (COD_EMP, TIPO_CONF_PRE_VENDA,"
                           " CONF_COD_BARRAS) VALUES (?, 0, 'N') ON CONFLICT (COD_EMP) DO NOTHING"),
            {empresa});
}

ParametrosProntaEntrega LeParametrosProntaEntrega(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV_CD, TIPO_MOVTO_EMB, CLIENTE_EMB,"
                                         " FORNECEDOR_EMB, TRAT_FISCAL_NFE_EMB, CFOP_ENTRADA_EMB,"
                                         " TIPO_MOVTO_RET, CLIENTE_RET, FORNECEDOR_RET,"
                                         " TRAT_FISCAL_NFE_RET, CFOP_ENTRADA_RET,"
                                         " TIPO_CONF_PRE_VENDA, CONF_COD_BARRAS"
                                         " FROM PE_PARAMETROS WHERE COD_EMP = ?"),
                          {empresa});
    ParametrosProntaEntrega p;
    // A company without a row gets the struct's defaults, which equal what
    // GaranteParametrosProntaEntrega inserts; nothing is created by reading.
    if (!q.next())
        return p;
    // Columns are read by position in the SELECT's order. toInt() turns NULL into 0, which is how
    // these codes mark "not set", but the two movement types go through opcional so that NULL and
    // 0 stay apart.
    p.COD_DIV_CD = q.value(0).toInt();
    p.TIPO_MOVTO_EMB = opcional(q.value(1));
    p.CLIENTE_EMB = q.value(2).toInt();
    p.FORNECEDOR_EMB = q.value(3).toInt();
    p.TRAT_FISCAL_NFE_EMB = q.value(4).toInt();
    p.CFOP_ENTRADA_EMB = q.value(5).toString().trimmed();
    p.TIPO_MOVTO_RET = opcional(q.value(6));
    p.CLIENTE_RET = q.value(7).toInt();
    p.FORNECEDOR_RET = q.value(8).toInt();
    p.TRAT_FISCAL_NFE_RET = q.value(9).toInt();
    p.CFOP_ENTRADA_RET = q.value(10).toString().trimmed();
    p.TIPO_CONF_PRE_VENDA = q.value(11).toInt();
    p.CONF_COD_BARRAS = q.value(12).toString().trimmed() == QLatin1String("S")
                            ? QStringLiteral("S")
                            : QStringLiteral("N");
    return p;
}

QList<VeiculoEmbarque> LeVeiculosEmbarque(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV, COD_VEI, COD_TRANSP FROM"
                                         " PE_VEICULOS_EMBARQUE WHERE COD_EMP = ? ORDER BY COD_DIV"),
                          {empresa});
    QList<VeiculoEmbarque> veiculos;
    while (q.next())
        veiculos.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()});
    return veiculos;
}

QList<AcessoProntaEntrega> LeAcessosProntaEntrega(db::Database &db, int empresa)
{
    // A right counts as held when a row for the menu item exists in TUSUARIOS_MENU; the flags in
    // that row are not looked at. %1 is left open for the item number, and each copy of the text
    // needs two bound values, the system and then the menu.
    const QString tem =
        QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM TUSUARIOS_MENU M WHERE"
                       " M.COD_EMPRESA = U.COD_EMPRESA AND M.COD_USER = U.COD_USER AND ") +
        app::sameTextCondition(QStringLiteral("M.SISTEMA")) +
        QStringLiteral(" AND M.MENU = ? AND M.ITEM = %1) THEN 'S' ELSE 'N' END");
    // Three copies of the condition, for items 1, 2 and 3, give columns 2, 3 and 4, hence three
    // system and menu pairs ahead of the company in the bound values. Inactive users are not
    // listed, so a save made from this list leaves their rights as they are.
    QSqlQuery q = db.exec(QStringLiteral("SELECT U.COD_USER, U.NOME, ") + tem.arg(1) +
                              QStringLiteral(", ") + tem.arg(2) + QStringLiteral(", ") +
                              tem.arg(3) +
                              QStringLiteral(" FROM TUSUARIOS U WHERE U.COD_EMPRESA = ? AND"
                                             " U.ATIVO = 'S' ORDER BY U.NOME, U.COD_USER"),
                          {app::sistemaPrincipal(), kMenuProntaEntrega, app::sistemaPrincipal(),
                           kMenuProntaEntrega, app::sistemaPrincipal(), kMenuProntaEntrega,
                           empresa});
    QList<AcessoProntaEntrega> acessos;
    const auto s = [&](int coluna) { return q.value(coluna).toString() == QLatin1String("S"); };
    while (q.next())
        acessos.append({q.value(0).toInt(), q.value(1).toString().trimmed(), s(2), s(3), s(4)});
    return acessos;
}

QStringList ColunasDocumentos()
{
    return {QStringLiteral("COD_DIV_CD"),       QStringLiteral("TIPO_MOVTO_EMB"),
            QStringLiteral("CLIENTE_EMB"),      QStringLiteral("FORNECEDOR_EMB"),
            QStringLiteral("TRAT_FISCAL_NFE_EMB"), QStringLiteral("CFOP_ENTRADA_EMB"),
            QStringLiteral("TIPO_MOVTO_RET"),   QStringLiteral("CLIENTE_RET"),
            QStringLiteral("FORNECEDOR_RET"),   QStringLiteral("TRAT_FISCAL_NFE_RET"),
            QStringLiteral("CFOP_ENTRADA_RET")};
}

QString PrimeiroDocumentoFaltando(const ParametrosProntaEntrega &p)
{
    // Branch, parties and treatments are missing at 0; movement types and CFOPs when empty.
    const bool faltam[] = {p.COD_DIV_CD <= 0,
                           !p.TIPO_MOVTO_EMB,
                           p.CLIENTE_EMB <= 0,
                           p.FORNECEDOR_EMB <= 0,
                           p.TRAT_FISCAL_NFE_EMB <= 0,
                           p.CFOP_ENTRADA_EMB.trimmed().isEmpty(),
                           !p.TIPO_MOVTO_RET,
                           p.CLIENTE_RET <= 0,
                           p.FORNECEDOR_RET <= 0,
                           p.TRAT_FISCAL_NFE_RET <= 0,
                           p.CFOP_ENTRADA_RET.trimmed().isEmpty()};
    const QStringList colunas = ColunasDocumentos();
    for (int i = 0; i < colunas.size(); ++i) {
        if (faltam[i])
            return colunas[i];
    }
    return QString();
}

// The CD branch is looked for in the whole list first, so that fault is reported ahead of an
// incomplete row standing above it. The second pass goes row by row and stops at the first fault.
// An empty list is valid.
QString ValidaVeiculosEmbarque(int filialCd, const QList<VeiculoEmbarque> &veiculos)
{
    for (const VeiculoEmbarque &v : veiculos) {
        // With no CD branch chosen (0) this check is skipped; otherwise a row still without a
        // branch would match it and get the wrong message instead of "Informe a filial!".
        if (filialCd > 0 && v.COD_DIV == filialCd)
            return QStringLiteral("Filial já está sendo utilizada como filial padrão do CD! "
                                  "Impossível vincular a mesma a um veículo de embarque.");
    }
    QSet<int> filiais;
    for (const VeiculoEmbarque &v : veiculos) {
        if (v.COD_DIV <= 0)
            return QStringLiteral("Informe a filial!");
        if (v.COD_VEI <= 0)
            return QStringLiteral("Informe o veículo!");
        if (v.COD_TRANSP <= 0)
            return QStringLiteral("Informe a transportadora!");
        if (filiais.contains(v.COD_DIV))
            return QStringLiteral("É possível vincular apenas uma filial por veículo!");
        filiais.insert(v.COD_DIV);
    }
    return QString();
}

std::optional<FalhaGravacaoPE> GravaParametrosProntaEntrega(
    db::Database &db, int empresa, int usuario, const ParametrosProntaEntrega &parametros,
    const QList<VeiculoEmbarque> &veiculos, const QList<AcessoProntaEntrega> &acessos)
{
    // Each step has its own try so that the message names what failed. The outer one covers the
    // rest: opening the transaction, the check of the right and the commit. No exception derived
    // from std::exception leaves this function, so the returned value is the caller's only sign of
    // failure.
    std::optional<FalhaGravacaoPE> falha;
    try {
        db::Transaction tx(db);
        // Fails closed: nothing is written for a user without the window's own right.
        if (!app::UsuarioTemRotina(db, empresa, usuario,
                                   {app::sistemaPrincipal(), kMenuProntaEntrega, kItemParametros}))
            return FalhaGravacaoPE{QStringLiteral(
                "O usuário não tem acesso aos parâmetros da pronta entrega nesta empresa.")};
        try {
            gravaParametros(db, empresa, parametros);
        } catch (const std::exception &e) {
            return FalhaGravacaoPE{comOriginal(
                QStringLiteral("Erro ao gravar parâmetros de dados dos documentos para pronta "
                               "entrega no banco de dados!\n"),
                e)};
        }
        try {
            gravaVeiculos(db, empresa, veiculos);
        } catch (const std::exception &e) {
            return FalhaGravacaoPE{comOriginal(
                QStringLiteral("Erro ao gravar veículos para embarque no banco de dados!\n"), e)};
        }
        falha = gravaAcessos(db, empresa, usuario, acessos);
        if (falha)
            return falha;
        // Reached only when all three steps succeeded; every earlier return leaves the transaction
        // uncommitted, and with it the default parameter row that gravaParametros may have
        // inserted.
        tx.commit();
    } catch (const std::exception &e) {
        return FalhaGravacaoPE{comOriginal(
            QStringLiteral("Erro ao gravar parâmetros de dados dos documentos para pronta "
                           "entrega no banco de dados!\n"),
            e)};
    }
    return std::nullopt;
}

} // namespace tarvo::retail
