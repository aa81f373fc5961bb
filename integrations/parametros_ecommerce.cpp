/*
 * Maintains the e-commerce settings of each branch in TCONFIG_ECOMM: validation, saving, deletion,
 * search and the reading of a stored secret. One column table drives the width checks, the
 * conversion of values and the generated INSERT and UPDATE, so a new field starts there. Saving
 * prepares its values first, then validates, writes and logs in one transaction that may be
 * retried. Secret columns must be marked before any row image is taken, as the image skips only
 * marked columns. Secrets are sealed on saving, left out of searches and images, and read one at a
 * time by a separate function.
 */
#include "integrations/parametros_ecommerce.h"

#include "framework/app/audit_log.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// The first name is passed to the rights check; the other two identify the table and the routine
// in the audit log.
const QString kSistema = u"Principal"_s;
const QString kTabela = u"TCONFIG_ECOMM"_s;
const QString kRotina = u"UF_frmECParam"_s;

struct Coluna {
    const char16_t *nome;
    // Zero also selects the conversion on saving: such a column is bound as an integer, or as null
    // when blank.
    int largura; // text width as typed; 0: a number
    const char16_t *rotulo;
};

// The edited columns with the widths the user may type (secrets: before sealing).
const QList<Coluna> &colunas()
{
    // The order here is the order of the generated column list, and also decides which too wide
    // field is reported first. The labels appear only in that message.
    static const QList<Coluna> c = {
        {u"COD_DIV", 0, u"Filial"},
        {u"ATIVO", 1, u"Ativo"},
        {u"COD_PROVEDOR", 0, u"Provedor"},
        {u"TIPO_INTEGRACAO", 1, u"Tipo de Integração"},
        {u"ID_PROVEDOR", 100, u"ID"},
        {u"LOGIN_PROVEDOR", 100, u"Login"},
        {u"SENHA_PROVEDOR", 40, u"Senha"},
        {u"FTP_HOST", 200, u"Host / Endereço do FTP"},
        {u"FTP_USER", 100, u"Usuário / Login do FTP"},
        {u"FTP_PASSWORD", 40, u"Senha do FTP"},
        {u"FTP_DIR", 100, u"Diretório Padrão"},
        {u"FTP_DIRIMP_ESTOQ", 200, u"Importação de Estoque"},
        {u"FTP_DIREXP_ESTOQ", 200, u"Exportação de Estoque"},
        {u"FTP_DIRIMP_PEDCLI", 200, u"Importação de Pedidos"},
        {u"FTP_DIREXP_PRODS", 200, u"Exportação de Produtos"},
        {u"WS_HOST", 200, u"Host / Endereço WS"},
        {u"API_HOST", 200, u"Host / Endereço da API"},
        {u"API_CUSTOMER_KEY", 200, u"Chave Cliente(CK)"},
        {u"API_CUSTOMER_SECRET", 200, u"Senha Cliente(CS)"},
        {u"COD_LSTPRC_PDR", 10, u"Lista de Preços"},
        {u"COD_TPMOVTO_PDR", 0, u"Tipo de Movimento"},
        {u"COD_VEND_PDR", 0, u"Vendedor"},
        {u"COD_CID_PDR", 0, u"Cidade"},
        {u"COD_CPG_PDR", 0, u"Condição de Pagamento"},
        {u"COD_FPG_PDR", 0, u"Forma de Pagamento"},
        {u"GER_NFE_AUTOMATICO", 1, u"Ger. Aut. NFe (Novos Clientes)"},
        {u"STATUS_FINALIZA_PD", 100, u"Status do Pedido - Para Integração"},
        {u"PRE_EXISTENTE", 1, u"Integração Pré-Existente"},
        {u"HAB_PRC_PROM_LSTPRC", 1, u"Habilita Preço Promocional Lst. Prc."},
        {u"HAB_ORCAMENTO", 1, u"Habilita Orçamentos"},
        {u"HAB_DESCPROD_CUSTOMIZADA", 1, u"Habilita Descrição Prod. Customizada"},
    };
    return c;
}

void marcaSegredos()
{
    // Runs at the start of both saving and deleting, because imagem relies on these marks to keep
    // secrets out of the audit record.
    for (const QString &s : SegredosParametrosEcommerce())
        app::marcaColunaSecreta(s);
}

QString texto(const QVariantMap &v, const QString &coluna)
{
    // A column absent from the map reads as empty, the same as one left blank.
    return v.value(coluna).toString().trimmed();
}

bool segredoGuardado(db::Database &db, int empresa, int filial, const QString &coluna)
{
    // The column name is joined into the SQL, so it must come from the fixed list of secrets. The
    // stored text is only tested for being there and is not unsealed.
    QSqlQuery q = db.exec(u"SELECT "_s + coluna +
                              u" FROM TCONFIG_ECOMM WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, filial});
    return q.next() && !q.value(0).toString().isEmpty();
}

// A required field, the message shown when it is blank and the page of the window that holds it.
struct Exigido {
    const char16_t *coluna;
    const char16_t *mensagem;
    const char16_t *pagina;
};

// The row's image for the audit record, secrets left out.
QString imagem(db::Database &db, int empresa, int filial)
{
    // Read on the same connection as the write, so within a transaction it shows the row as
    // already changed. Without a row the image is empty.
    QSqlQuery q = db.exec(u"SELECT * FROM TCONFIG_ECOMM WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, filial});
    if (!q.next())
        return {};
    QString out;
    const QSqlRecord r = q.record();
    // Each remaining column becomes "NAME: value|", so a row starts like "COD_EMP: 1|COD_DIV: 3|"
    // if those columns come first. SELECT * brings in columns that the window does not edit as
    // well.
    for (int i = 0; i < r.count(); ++i)
        if (!app::colunaSecreta(r.fieldName(i)))
            out += r.fieldName(i).toUpper() + u": "_s + q.value(i).toString() + u"|"_s;
    return out;
}

} // namespace

const QStringList &ColunasParametrosEcommerce()
{
    // Built once from the column table, on the first call, so the two cannot drift apart.
    static const QStringList c = [] {
        QStringList out;
        for (const Coluna &k : colunas())
            out << QString::fromUtf16(k.nome);
        return out;
    }();
    return c;
}

const QStringList &SegredosParametrosEcommerce()
{
    // This list decides which columns are sealed, which keep their stored value when left empty
    // and which SegredoParametrosEcommerce agrees to read. A new secret column must be added here
    // too.
    static const QStringList s = {u"SENHA_PROVEDOR"_s, u"FTP_PASSWORD"_s,
                                  u"API_CUSTOMER_SECRET"_s};
    return s;
}

std::optional<FalhaParametrosEcommerce>
ValidaParametrosEcommerce(db::Database &db, int empresa, const QVariantMap &valores,
                          bool inserindo)
{
    // A missing or non-numeric branch becomes 0 here and is looked up as such.
    const int filial = valores.value(u"COD_DIV"_s).toInt();
    if (inserindo) {
        // Only this lookup turns a database error into a returned failure of kind 'E'; the
        // refusals made below are of kind 'I', and an error in a later query goes up to the
        // caller.
        try {
            QSqlQuery q = db.exec(u"SELECT COD_DIV FROM TCONFIG_ECOMM WHERE COD_EMP = ? AND"
                                  " COD_DIV = ?"_s,
                                  {empresa, filial});
            if (q.next())
                return FalhaParametrosEcommerce{
                    u"Já existe uma configuração para a filial informada. Operação cancelada!"_s,
                    'I', {}, u"COD_DIV"_s};
        } catch (const Error &e) {
            return FalhaParametrosEcommerce{
                u"Não foi possível executar validação da filial do cadastro.\nOperação"
                " cancelada! Msg.Orig.: "_s +
                    e.message(),
                'E', {}, u"COD_DIV"_s};
        }
    }
    // Blank means empty after trimming. The conditions run from cheap to costly, so the database
    // is read only for a blank secret on an existing row. With FTP_PASSWORD blank, an insert
    // reports it missing, while an alteration does so only if none is stored.
    auto falta = [&](const QString &coluna) {
        if (!texto(valores, coluna).isEmpty())
            return false;
        // A stored secret is never shown: an empty edit while altering keeps it.
        return inserindo || !SegredosParametrosEcommerce().contains(coluna) ||
               !segredoGuardado(db, empresa, filial, coluna);
    };
    // Required whatever the integration type. The order matters, since the first blank field is
    // the one reported.
    QList<Exigido> exigidos = {
        {u"ID_PROVEDOR", u"Informe o ID do Provedor!", u"Dados"},
        {u"LOGIN_PROVEDOR", u"Informe o Login do Provedor!", u"Dados"},
        {u"SENHA_PROVEDOR", u"Informe a Senha do Provedor!", u"Dados"},
        {u"COD_LSTPRC_PDR", u"Informe a Lista de Preços Padrão!", u"Padrao"},
        {u"COD_TPMOVTO_PDR", u"Informe o Tipo de Movimento Padrão!", u"Padrao"},
        {u"COD_VEND_PDR", u"Informe o Vendedor Padrão!", u"Padrao"},
        {u"COD_CID_PDR", u"Informe a Cidade Padrão!", u"Padrao"},
        {u"COD_CPG_PDR", u"Informe a Condição de Pagamento Padrão!", u"Padrao"},
        {u"COD_FPG_PDR", u"Informe a Forma de Pagamento Padrão!", u"Padrao"},
        {u"STATUS_FINALIZA_PD", u"Informe a descrição do Status de Finalização do Pedido!",
         u"Parametros"},
    };
    const QString tipo = texto(valores, u"TIPO_INTEGRACAO"_s);
    // Each type adds only its own connection fields: "1" the FTP ones, "2" the web service host,
    // "3" the API ones. Any other value adds none and is not refused here.
    if (tipo == u"1")
        exigidos << Exigido{u"FTP_HOST", u"Informe o Host / Endereço do FTP!", u"FTP"}
                 << Exigido{u"FTP_USER", u"Informe o Usuário / Login do FTP!", u"FTP"}
                 << Exigido{u"FTP_PASSWORD", u"Informe a Senha do FTP!", u"FTP"}
                 << Exigido{u"FTP_DIR", u"Informe o Diretório Padrão do FTP!", u"FTP"}
                 << Exigido{u"FTP_DIRIMP_ESTOQ",
                            u"Informe o Diretório do Arquivo de Importação do Estoque FTP!", u"FTP"}
                 << Exigido{u"FTP_DIREXP_ESTOQ",
                            u"Informe o Diretório do Arquivo de Exportação do Estoque FTP!", u"FTP"}
                 << Exigido{u"FTP_DIRIMP_PEDCLI",
                            u"Informe o Diretório do Arquivo de Importação do Pedido/Cliente FTP!",
                            u"FTP"}
                 << Exigido{u"FTP_DIREXP_PRODS",
                            u"Informe o Diretório do Arquivo de Exportação de Produtos FTP!",
                            u"FTP"};
    else if (tipo == u"2")
        exigidos << Exigido{u"WS_HOST", u"Informe o Host / Endereço do WebService!",
                            u"WebService"};
    else if (tipo == u"3")
        exigidos << Exigido{u"API_HOST", u"Informe o Host / Endereço da API!", u"API"}
                 << Exigido{u"API_CUSTOMER_KEY", u"Informe a Chave Cliente(CK)!", u"API"}
                 << Exigido{u"API_CUSTOMER_SECRET", u"Informe a Senha Cliente(CS)!", u"API"};
    // Stops at the first missing field, so the caller gets one message with the page and column to
    // show.
    for (const Exigido &e : exigidos)
        if (falta(QString::fromUtf16(e.coluna)))
            return FalhaParametrosEcommerce{QString::fromUtf16(e.mensagem), 'I',
                                            QString::fromUtf16(e.pagina),
                                            QString::fromUtf16(e.coluna)};
    // A value wider than its column is refused, never cut.
    for (const Coluna &k : colunas()) {
        // Measured without trimming, because saving also keeps the blanks of these texts, apart
        // from the status, which it trims. A password of 41 characters is refused against the
        // limit of 40; a width of 0 skips the test.
        const QString v = valores.value(QString::fromUtf16(k.nome)).toString();
        if (k.largura > 0 && v.size() > k.largura)
            return FalhaParametrosEcommerce{
                u"O campo %1 aceita até %2 caracteres (informados %3)."_s.arg(
                    QString::fromUtf16(k.rotulo))
                    .arg(k.largura)
                    .arg(v.size()),
                'I', {}, QString::fromUtf16(k.nome)};
    }
    return std::nullopt;
}

void SalvaParametrosEcommerce(db::Database &db, int empresa, const Operador &op,
                              QVariantMap valores, bool inserindo)
{
    // Has to come before the images taken in the transaction below, or they would carry the
    // secrets.
    marcaSegredos();
    app::exigeDireito(db, empresa, op.codigo, kSistema, kMenuEcommerce, kItemParametrosEcommerce,
                      inserindo ? app::Direito::Incluir : app::Direito::Alterar);
    // The branch identifies the row and is not itself updated, so an alteration cannot move a
    // configuration to another branch.
    const int filial = valores.value(u"COD_DIV"_s).toInt();
    QStringList nomes;
    QVariantList params;
    // `nomes` and `params` grow together, one entry each per column kept, so that name and
    // placeholder stay matched; a skipped column must be skipped in both.
    for (const Coluna &k : colunas()) {
        const QString nome = QString::fromUtf16(k.nome);
        // Left out because the INSERT adds it by hand next to the company, and the UPDATE uses it
        // in the WHERE clause.
        if (nome == u"COD_DIV")
            continue;
        // Fixed once the row exists.
        if (!inserindo && nome == u"PRE_EXISTENTE")
            continue;
        QVariant v = valores.value(nome);
        if (SegredosParametrosEcommerce().contains(nome)) {
            // An empty secret means different things in the two modes: on an insert it is stored
            // as null, as for the FTP password of an API integration, while on an alteration the
            // column is dropped from the UPDATE.
            if (v.toString().isEmpty()) {
                if (!inserindo)
                    continue; // kept as stored
                v = QVariant(QMetaType::fromType<QString>());
            } else {
                // Sealed outside the transaction, so a retry binds the same sealed text again.
                v = db::sealCredential(db, v.toString());
            }
        } else if (k.largura == 0) {
            // Blank becomes null and not 0, so "not given" stays distinct from a code.
            v = v.toString().trimmed().isEmpty() ? QVariant(QMetaType::fromType<int>())
                                                 : QVariant(v.toInt());
        } else if (nome == u"STATUS_FINALIZA_PD") {
            // Stored in capitals without outer blanks, whatever way the status was typed.
            v = v.toString().trimmed().toUpper();
        }
        nomes << nome;
        params << v;
    }
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Checked inside the transaction, next to the write that depends on it, and again on each
        // retry. It receives the values as typed and not `params`, so the widths apply to the
        // secret itself and not to its sealed form. A failure throws before anything is written.
        if (const auto f = ValidaParametrosEcommerce(db, empresa, valores, inserindo))
            throw Error(f->mensagem);
        // Must be read before the UPDATE, which would otherwise show in both images; an insert has
        // no earlier state.
        const QString antes = inserindo ? QString() : imagem(db, empresa, filial);
        if (inserindo) {
            // Two more marks than names, for the company and branch placed first: the table's 31
            // columns less COD_DIV give 30 names and 32 marks.
            QStringList marcas(nomes.size() + 2, u"?"_s);
            QVariantList p = {empresa, filial};
            p << params;
            db.exec(u"INSERT INTO TCONFIG_ECOMM (COD_EMP, COD_DIV, "_s + nomes.join(u", "_s) +
                        u") VALUES ("_s + marcas.join(u", "_s) + u")"_s,
                    p);
        } else {
            QVariantList p = params;
            p << empresa << filial;
            // The separator carries the " = ?" of each name but the last, whose own opens the next
            // literal: two names A and B give "A = ?, B = ? WHERE". Company and branch are
            // therefore bound last.
            db.exec(u"UPDATE TCONFIG_ECOMM SET "_s + nomes.join(u" = ?, "_s) +
                        u" = ? WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                    p);
        }
        // Logged before the commit, so an error thrown here leaves the change uncommitted too. The
        // second image is read after the write and shows the new values.
        app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, op.nome, u"SALVAR"_s,
                                       db::DataHoraServidor(db), antes,
                                       imagem(db, empresa, filial));
        tx.commit();
    });
}

QList<int> JobsEcommerceDaFilial(db::Database &db, int empresa, int filial)
{
    // The job is matched by branch code alone; the company comes in through TDIVISAO, so a branch
    // that the company does not have gives an empty list.
    QSqlQuery q = db.exec(u"SELECT J.ID_JOB FROM AFVC_JOB J WHERE J.TIPO_JOB = '5' AND"
                          " J.COD_DIV_INTEG = ? AND EXISTS (SELECT 1 FROM TDIVISAO D WHERE"
                          " D.COD_EMP = ? AND D.COD_DIV = J.COD_DIV_INTEG) ORDER BY J.ID_JOB"_s,
                          {filial, empresa});
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

void ExcluiParametrosEcommerce(db::Database &db, int empresa, const Operador &op, int filial)
{
    // Needed here as well, since the deleted row's image goes into the log.
    marcaSegredos();
    app::exigeDireito(db, empresa, op.codigo, kSistema, kMenuEcommerce, kItemParametrosEcommerce,
                      app::Direito::Excluir);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        QList<int> jobs;
        // Only the lookup is wrapped, to put the validation message before the database's own; the
        // refusal for linked jobs below keeps its text as it is.
        try {
            jobs = JobsEcommerceDaFilial(db, empresa, filial);
        } catch (const Error &e) {
            throw Error(u"Não foi possível executar validação de exclusão do cadastro.\nOperação"
                        " cancelada! Msg.Orig.: "_s +
                        e.message());
        }
        // A single linked job is enough to refuse, and the throw comes before the image and the
        // DELETE, so the row stays.
        if (!jobs.isEmpty())
            throw Error(u"Não é possível excluir esta configuração, pois existem Jobs vinculadas"
                        " a esta filial!"_s);
        // Taken while the row still exists; after the DELETE there is nothing left to record,
        // hence the empty second image in the log.
        const QString antes = imagem(db, empresa, filial);
        db.exec(u"DELETE FROM TCONFIG_ECOMM WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {empresa, filial});
        app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, op.nome, u"EXCLUIR"_s,
                                       db::DataHoraServidor(db), antes, QString());
        tx.commit();
    });
}

Consulta PesquisaParametrosEcommerce(int empresa, bool porProvedor, const QString &texto,
                                     bool semelhanca, bool todos)
{
    // Columns are named one by one so that the three secrets stay out of the list; with E.* they
    // would reach the search window. The left join keeps a configuration whose branch row is
    // missing, with an empty company name.
    Consulta c{u"SELECT E.COD_EMP, E.COD_DIV, D.RAZAO_SOCIAL, E.ATIVO, E.COD_PROVEDOR,"
               " E.TIPO_INTEGRACAO, E.ID_PROVEDOR, E.LOGIN_PROVEDOR, E.FTP_HOST, E.FTP_USER,"
               " E.FTP_DIR, E.FTP_DIRIMP_ESTOQ, E.FTP_DIREXP_ESTOQ, E.FTP_DIRIMP_PEDCLI,"
               " E.FTP_DIREXP_PRODS, E.WS_HOST, E.API_HOST, E.API_CUSTOMER_KEY,"
               " E.COD_LSTPRC_PDR, E.COD_TPMOVTO_PDR, E.COD_VEND_PDR, E.COD_CID_PDR,"
               " E.COD_CPG_PDR, E.COD_FPG_PDR, E.GER_NFE_AUTOMATICO, E.STATUS_FINALIZA_PD,"
               " E.PRE_EXISTENTE, E.HAB_PRC_PROM_LSTPRC, E.HAB_ORCAMENTO,"
               " E.HAB_DESCPROD_CUSTOMIZADA FROM TCONFIG_ECOMM E LEFT JOIN TDIVISAO D ON"
               " D.COD_EMP = E.COD_EMP AND D.COD_DIV = E.COD_DIV WHERE E.COD_EMP = ?"_s,
               {empresa}};
    if (!todos && !texto.isEmpty()) {
        // The branch code is cast to text so that it can be compared with what was typed: "1" as a
        // contained text finds branches 1, 10 and 21, as a whole text only branch 1.
        const QString campo = porProvedor ? u"E.ID_PROVEDOR"_s : u"CAST(E.COD_DIV AS VARCHAR(20))"_s;
        if (semelhanca) {
            c.sql += u" AND "_s + campo + db::likeOperator();
            c.params << db::likeContains(texto);
        } else {
            c.sql += u" AND "_s + campo + u" = ?"_s;
            c.params << texto;
        }
    }
    c.sql += u" ORDER BY E.COD_DIV"_s;
    return c;
}

QString SegredoParametrosEcommerce(db::Database &db, int empresa, int filial,
                                   const QString &coluna)
{
    // This check must stay ahead of the query: the column name is joined into the SQL below, and
    // only the three names of the list get that far.
    if (!SegredosParametrosEcommerce().contains(coluna))
        throw Error(u"Coluna não é uma senha dos parâmetros de e-commerce: "_s + coluna);
    QSqlQuery q = db.exec(u"SELECT "_s + coluna +
                              u" FROM TCONFIG_ECOMM WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, filial});
    // A branch without a configuration gives an empty text, not an error.
    if (!q.next())
        return {};
    // The callback writes the sealed text it is handed back to the same column and row, so reading
    // a secret can also change the table. It runs no transaction of its own and is not recorded in
    // the audit log here.
    return db::revealClearCredential(db, q.value(0).toString(), [&](const QString &selada) {
        db.exec(u"UPDATE TCONFIG_ECOMM SET "_s + coluna +
                    u" = ? WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {selada, empresa, filial});
    });
}

} // namespace tarvo::integrations
