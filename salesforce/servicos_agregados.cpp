/*
 * Validates, saves, deletes, reads and lists the services of the current company together with the
 * products each one may be added to. A save checks the user's right, then the values, and only
 * then enters a retried transaction that writes the service row, its audit record and the
 * differences in its product list. A delete follows the same path but looks for order items inside
 * the transaction. Since an attempt may run again, whatever it decides is worked out anew from the
 * unchanged input. The window's search list is declared and filled separately, and its field names
 * must match the columns of the search's SELECT.
 */
#include "salesforce/servicos_agregados.h"

#include "framework/app/audit_log.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "invoicing/register_rows.h"
#include "salesforce/pdas_config.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

std::optional<RecusaComercial> ValidaServicoAgregado(const ServicoAgregado &s)
{
    // The first failing check wins, and its second text names the column at fault. The save
    // dereferences both optionals without testing them, so it relies on these checks having
    // passed.
    if (s.DESCRICAO.trimmed().isEmpty())
        return RecusaComercial{u"Preencha o nome do Serviço"_s, u"DESCRICAO"_s};
    // NaN compares false with 0, so the finite test is what refuses it. Zero is a valid charge.
    if (!s.VLR_COBRANCA || !std::isfinite(*s.VLR_COBRANCA) || *s.VLR_COBRANCA < 0)
        return RecusaComercial{u"Preencha um valor válido"_s, u"VLR_COBRANCA"_s};
    if (!s.TIPO_COBRANCA || (*s.TIPO_COBRANCA != 0 && *s.TIPO_COBRANCA != 1))
        return RecusaComercial{u"Preencha um Tipo de Reajuste"_s, u"TIPO_COBRANCA"_s};
    return std::nullopt;
}

std::optional<QString> AdicionaProdutoServico(QList<ProdutoServico> &produtos, int codigo,
                                              const QString &descricao)
{
    // Changes only the list in memory. A refusal leaves it untouched, and the database sees the
    // product when the service is saved.
    if (codigo <= 0 || descricao.trimmed().isEmpty())
        return u"Informe o produto!"_s;
    for (const ProdutoServico &p : produtos) {
        if (p.COD_PROD == codigo)
            return u"Produto já existe no serviço atual!"_s;
    }
    // The empty date and user mark the entry as not stored yet. The save stamps the table row and
    // not this entry, so the stamps appear once the service is read again.
    produtos.append({codigo, descricao.trimmed(), {}, {}});
    return std::nullopt;
}

namespace {

const QString kRotina = u"UF_frmServicosAgregados"_s;

// The first list is the key by which a save finds the row, the second the columns it fills. Keep
// the second in step with the names put into the row map in gravaNaTransacao.
const invoicing::TabelaRegistro &tabelaServico()
{
    static const invoicing::TabelaRegistro t{
        u"TSERVICO"_s,
        {u"COD_EMP"_s, u"COD_SERV"_s},
        {u"COD_EMP"_s, u"COD_SERV"_s, u"DESCRICAO"_s, u"TIPO_COBRANCA"_s, u"VLR_COBRANCA"_s,
         u"DATA_CRIACAO"_s, u"USUARIO_CRIACAO"_s, u"DATA_ALTERACAO"_s, u"USUARIO_ALTERACAO"_s}};
    return t;
}

// These rows are inserted or deleted but never updated, hence no alteration columns.
const invoicing::TabelaRegistro &tabelaProduto()
{
    static const invoicing::TabelaRegistro t{
        u"TSERVICO_PRODUTOS"_s,
        {u"COD_EMP"_s, u"COD_SERV"_s, u"COD_PROD"_s},
        {u"COD_EMP"_s, u"COD_SERV"_s, u"COD_PROD"_s, u"DATA_INSERT"_s, u"USUARIO_INSERT"_s}};
    return t;
}

struct Usuario {
    int empresa = 0;
    int codigo = 0;
    QString nome;
};

// Gathers the current company and user from the application context at the moment of the call. The
// transaction takes one copy per attempt and passes it on, so the service and its products carry
// the same company and name.
Usuario usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return {db::currentCompany(), u.userCode, u.name};
}

void exigeDireitoServico(db::Database &db, app::Direito direito)
{
    const Usuario u = usuario();
    app::exigeDireitoRotina(db, u.empresa, u.codigo, SistemaAdmAfv(), u"Serviços Agregados"_s,
                            direito);
}

// The limit is on the absolute value: 9999999.99 passes and 10000000 throws. It is called while
// the row is being built, before anything is written.
QVariant valorCobranca(double v)
{
    // NUMERIC(9,2): seven integer digits.
    if (std::fabs(v) >= 10000000.0)
        throw Error(u"Valor fora do tamanho da coluna VLR_COBRANCA."_s);
    return v;
}

// Brings the stored products in line with the list: inserts those missing from the table, then
// deletes those missing from the list. With 1 and 2 stored and a list of 2 and 3, product 3 is
// inserted, 2 is left alone and 1 is deleted. An empty list removes every product of the service.
// It opens no transaction of its own and relies on the caller's.
void gravaProdutos(db::Database &db, const Usuario &u, int codServ,
                   const QList<ProdutoServico> &produtos, const QDateTime &agora)
{
    QList<int> mantidos;
    for (const ProdutoServico &p : produtos) {
        mantidos << p.COD_PROD;
        const bool gravado =
            db.scalar(u"SELECT COUNT(*) FROM TSERVICO_PRODUTOS WHERE COD_EMP = ? AND"
                      " COD_SERV = ? AND COD_PROD = ?"_s,
                      {u.empresa, codServ, p.COD_PROD})
                .toInt() > 0;
        // A product already stored keeps its original insertion date and user and gets no new
        // audit record. A code repeated in the list also stops here, because the first occurrence
        // has just been inserted.
        if (gravado)
            continue;
        const QVariantMap linha{{u"COD_EMP"_s, u.empresa},
                                {u"COD_SERV"_s, codServ},
                                {u"COD_PROD"_s, p.COD_PROD},
                                {u"DATA_INSERT"_s, agora},
                                {u"USUARIO_INSERT"_s, textoDaColuna(u.nome, "USUARIO_INSERT", 30)}};
        app::GravaLogTabela(db, kRotina, u"TSERVICO_PRODUTO"_s, u.nome, u"SALVAR"_s, agora,
                            QString(), invoicing::imagemRegistro(tabelaProduto(), linha));
        invoicing::insereRegistro(db, tabelaProduto(), linha);
    }
    QSqlQuery q = db.exec(u"SELECT COD_PROD FROM TSERVICO_PRODUTOS WHERE COD_EMP = ? AND"
                          " COD_SERV = ?"_s,
                          {u.empresa, codServ});
    // The codes are collected first, so that the deletes do not run while the query on the same
    // table is still being read.
    QList<int> removidos;
    while (q.next()) {
        if (!mantidos.contains(q.value(0).toInt()))
            removidos << q.value(0).toInt();
    }
    for (int produto : removidos)
        db.exec(u"DELETE FROM TSERVICO_PRODUTOS WHERE COD_EMP = ? AND COD_SERV = ? AND"
                " COD_PROD = ?"_s,
                {u.empresa, codServ, produto});
}

// One attempt at the save, returning the service's code. It works on local copies and leaves the
// input as it was, so a repeated attempt on a new service still sees code 0 and takes a fresh
// number.
int gravaNaTransacao(db::Database &db, const ServicoAgregado &s)
{
    const Usuario u = usuario();
    db::Transaction tx(db);
    // One server time serves the service row, the product rows and the audit records, so
    // everything written by one save carries the same moment.
    const QDateTime agora = db::DataHoraServidor(db);
    QVariantMap linha{{u"COD_EMP"_s, u.empresa},
                      {u"DESCRICAO"_s, textoDaColuna(s.DESCRICAO.toUpper(), "DESCRICAO", 60)},
                      {u"TIPO_COBRANCA"_s, *s.TIPO_COBRANCA},
                      {u"VLR_COBRANCA"_s, valorCobranca(*s.VLR_COBRANCA)}};
    QVariantMap antes;
    int codigo = s.COD_SERV;
    if (codigo == 0) {
        // The number is taken inside the transaction that uses it, so an attempt that is run again
        // does not hold on to a code another user has taken meanwhile.
        codigo = app::ProximoCodigoEmpresa(db, u"COD_SERV"_s, u"TSERVICO"_s, u.empresa);
        linha.insert(u"COD_SERV"_s, codigo);
        linha.insert(u"DATA_CRIACAO"_s, agora);
        linha.insert(u"USUARIO_CRIACAO"_s, textoDaColuna(u.nome, "USUARIO_CRIACAO", 30));
        invoicing::insereRegistro(db, tabelaServico(), linha);
    } else {
        // The stored row gives the audit its earlier image and shows whether the service still
        // exists. One deleted since it was opened raises the error instead of being created again.
        antes = invoicing::leRegistro(db, tabelaServico(),
                                      {{u"COD_EMP"_s, u.empresa}, {u"COD_SERV"_s, codigo}});
        if (antes.isEmpty())
            throw Error(u"Erro ao salvar alterações! Msg.Original: serviço %1 não"
                        " encontrado."_s.arg(codigo));
        // The creation stamps are carried over from the stored row, since the input has no such
        // values and the row written lists these columns too.
        for (const QString &c : {u"DATA_CRIACAO"_s, u"USUARIO_CRIACAO"_s})
            linha.insert(c, antes.value(c));
        linha.insert(u"COD_SERV"_s, codigo);
        linha.insert(u"DATA_ALTERACAO"_s, agora);
        linha.insert(u"USUARIO_ALTERACAO"_s, textoDaColuna(u.nome, "USUARIO_ALTERACAO", 30));
        invoicing::atualizaRegistro(db, tabelaServico(), linha);
    }
    // An empty earlier image marks a new service.
    app::GravaLogTabela(db, kRotina, u"TSERVICO"_s, u.nome, u"SALVAR"_s, agora,
                        antes.isEmpty() ? QString()
                                        : invoicing::imagemRegistro(tabelaServico(), linha, antes),
                        invoicing::imagemRegistro(tabelaServico(), linha));
    // Runs after the service row, when a new service has its code, and before the commit, so that
    // service and products are stored together or not at all.
    gravaProdutos(db, u, codigo, s.produtos, agora);
    tx.commit();
    return codigo;
}

} // namespace

ResultadoGravaServico GravaServicoAgregado(db::Database &db, const ServicoAgregado &s)
{
    // Code 0 asks for the right to include, any other code for the right to alter.
    exigeDireitoServico(db, s.COD_SERV == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    if (auto recusa = ValidaServicoAgregado(s))
        return {std::move(recusa)};
    ResultadoGravaServico r;
    db::runWithRetries(db, [&] { r.COD_SERV = gravaNaTransacao(db, s); });
    return r;
}

std::optional<RecusaComercial> ExcluiServicoAgregado(db::Database &db, int codServ)
{
    exigeDireitoServico(db, app::Direito::Excluir);
    const int empresa = db::currentCompany();
    std::optional<RecusaComercial> recusa;
    db::runWithRetries(db, [&] {
        // A refusal found by an attempt that lost a race must not outlive it, so each attempt
        // starts without one.
        recusa.reset();
        db::Transaction tx(db);
        // The count shares the transaction with the deletes and is repeated on each attempt. On a
        // refusal the function leaves before any delete and without a commit.
        if (db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_SERV = ?"_s,
                      {empresa, codServ})
                .toInt() > 0) {
            recusa = RecusaComercial{u"Este serviço já foi vinculado a uma venda"_s, QString()};
            return;
        }
        // The products go first, so no product row is ever left without its service.
        db.exec(u"DELETE FROM TSERVICO_PRODUTOS WHERE COD_EMP = ? AND COD_SERV = ?"_s,
                {empresa, codServ});
        db.exec(u"DELETE FROM TSERVICO WHERE COD_EMP = ? AND COD_SERV = ?"_s, {empresa, codServ});
        tx.commit();
    });
    return recusa;
}

ServicoAgregado LeServicoAgregado(db::Database &db, int codServ)
{
    const int empresa = db::currentCompany();
    ServicoAgregado s;
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, TIPO_COBRANCA, VLR_COBRANCA FROM TSERVICO"
                          " WHERE COD_EMP = ? AND COD_SERV = ?"_s,
                          {empresa, codServ});
    // An unknown code returns the default record, whose COD_SERV 0 is the same as that of a new
    // service. Callers must test it before treating the result as an existing one.
    if (!q.next())
        return s;
    s.COD_SERV = codServ;
    s.DESCRICAO = q.value(0).toString().trimmed();
    // A NULL column leaves the optional empty, which keeps it apart from a stored 0. A save of
    // such a record is refused until the value is filled in.
    if (!q.value(1).isNull())
        s.TIPO_COBRANCA = q.value(1).toInt();
    if (!q.value(2).isNull())
        s.VLR_COBRANCA = q.value(2).toDouble();
    // The left join keeps a product of the service that has no row in CE_PRODUTOS, listed with an
    // empty description.
    QSqlQuery p = db.exec(u"SELECT S.COD_PROD, COALESCE(P.DESCRICAO, ''), S.DATA_INSERT,"
                          " S.USUARIO_INSERT FROM TSERVICO_PRODUTOS S LEFT JOIN CE_PRODUTOS P"
                          " ON P.COD_EMP = S.COD_EMP AND P.COD_PROD = S.COD_PROD"
                          " WHERE S.COD_EMP = ? AND S.COD_SERV = ? ORDER BY S.COD_PROD"_s,
                          {empresa, codServ});
    while (p.next())
        s.produtos.append({p.value(0).toInt(), p.value(1).toString().trimmed(),
                           p.value(2).toDateTime(), p.value(3).toString().trimmed()});
    return s;
}

void DeclaraListaServicosAgregados(db::Dataset &lista)
{
    using T = db::FieldType;
    lista.setName(u"adodtsServicos"_s);
    lista.addField(u"COD_SERV"_s, T::Integer).SetDisplayLabel(u"Código"_s);
    lista.addField(u"DESCRICAO"_s, T::String, db::FieldKind::Data, 60)
        .SetDisplayLabel(u"Descrição"_s);
}

void PesquisaServicosAgregados(db::Dataset &lista, const PesquisaComercial &p)
{
    QString sql = u"SELECT COD_SERV, DESCRICAO FROM TSERVICO WHERE COD_EMP = ?"_s;
    // The company's value must come first, as its placeholder does. The search condition adds its
    // own values after it.
    QVariantList params{db::currentCompany()};
    const bool porCodigo = p.opcao == 1;
    // A blank text adds no condition and so lists every service. Option 1 compares the code as
    // text, which lets a partial search work: 12 also finds 112 when the text may be contained
    // anywhere. Any other option searches the description.
    if (!p.todos && !p.texto.trimmed().isEmpty())
        sql += condicaoPesquisa(porCodigo ? u"CAST(COD_SERV AS VARCHAR(12))"_s : u"DESCRICAO"_s, p,
                                params);
    // COD_SERV breaks ties between equal descriptions, so the order is the same on each opening.
    sql += !p.todos && porCodigo ? u" ORDER BY COD_SERV"_s : u" ORDER BY DESCRICAO, COD_SERV"_s;
    lista.Close();
    lista.setSql(sql);
    lista.setParams(params);
    lista.Open();
}

} // namespace tarvo::salesforce
