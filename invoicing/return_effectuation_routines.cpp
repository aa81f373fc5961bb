#include "invoicing/return_effectuation.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

db::Routine rotina(const QString &nome, const QStringList &colunas,
                   std::function<void(db::RoutineContext &)> corpo)
{
    db::Routine r;
    r.name = nome;
    for (const QString &c : colunas)
        r.parameters.append({u"@P"_s + c, QMetaType::QVariant, false});
    r.body = std::move(corpo);
    return r;
}

// One row of `tabela` from the parameters named after its columns; nulls are left out.
void insereLinha(db::RoutineContext &c, const QString &tabela, const QStringList &colunas)
{
    QStringList nomes, marcas;
    QVariantList valores;
    for (const QString &col : colunas) {
        const QVariant v = c.param(u"@P"_s + col);
        if (v.isNull())
            continue;
        nomes << col, marcas << u"?"_s, valores << v;
    }
    c.db().write(u"INSERT INTO "_s + tabela + u" ("_s + nomes.join(u", "_s) + u") VALUES ("_s +
                     marcas.join(u", "_s) + u")"_s,
                 valores);
}

const QStringList kTitulo{u"COD_EMP"_s,  u"TITULO"_s,   u"TIPO"_s,        u"COD_DIV"_s,
                          u"COD_CLI"_s,  u"DATA"_s,     u"VALOR"_s,       u"COD_PAGTO"_s,
                          u"SITUACAO"_s, u"SERIE"_s,    u"USUARIO_INC"_s, u"DT_INC"_s,
                          u"OPERACAO"_s, u"COD_VEND"_s, u"BOLETO"_s,      u"OBS"_s};
const QStringList kParcela{u"COD_EMP"_s, u"TITULO"_s,   u"TIPO"_s,     u"PARCELA"_s,
                           u"VR_PAR"_s,  u"DT_VECTO"_s, u"SITUACAO"_s, u"DT_VECTO_ORIG"_s,
                           u"SERIE"_s,   u"COD_DIV"_s};

// The supplier's customer: the company's customer of its CNPJ, else one created from the
// supplier's record with a delivery and a billing address.
void verificaFornecedorCliente(db::RoutineContext &c)
{
    db::Database &db = c.db();
    const QVariant empresa = c.param(u"@PCOD_EMP"_s);
    QSqlQuery f = db.exec(u"SELECT RAZAO_SOCIAL, FANTASIA, CNPJ, IE, ENDERECO, NUMERO,"
                          " COMPLEMENTO, CEP, BAIRRO, CIDADE, UF, CPG FROM TFORNECEDOR"
                          " WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                          {empresa, c.param(u"@PCOD_FORN"_s)});
    if (!f.next())
        throw Error(u"Fornecedor %1 não encontrado."_s.arg(c.param(u"@PCOD_FORN"_s).toString()));
    const QString cnpj = f.value(2).toString().trimmed();
    const QVariant existente =
        db.scalar(u"SELECT COD_CLI FROM TCLIENTES WHERE COD_EMP = ? AND TRIM(CNPJ) = ?"
                  " ORDER BY COD_CLI LIMIT 1"_s,
                  {empresa, cnpj});
    if (!existente.isNull()) {
        c.setReturnValue(existente.toInt());
        return;
    }
    const int codigo = app::ProximoCodigoEmpresa(db, u"COD_CLI"_s, u"TCLIENTES"_s, empresa.toInt());
    db.write(
        u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA,"
        " CNPJ, IE, ENDERECO, NUMERO, COMPLEMENTO, CEP, BAIRRO, CIDADE, UF, CPG, DESCONTO,"
        " DT_CADASTRO, ATIVO, FLAG, USUARIO, TIPO_VENDA, FILGERNF, EPP_ME)"
        " VALUES (?, ?, 'J', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 'S', 'S', ?, '1', 2, 'S')"_s,
        {empresa, codigo, f.value(0), f.value(1), cnpj, f.value(3), f.value(4), f.value(5),
         f.value(6), f.value(7), f.value(8), f.value(9), f.value(10), f.value(11),
         db.serverDateTime().date().toString(u"dd/MM/yyyy"_s), c.param(u"@PUSUARIO"_s)});
    const struct {
        int codigo;
        const char *apelido;
        const char *tipo;
    } enderecos[] = {{1, "PRINCIPAL - ENTREGA", "E"}, {2, "PRINCIPAL - COBRANÇA", "C"}};
    for (const auto &e : enderecos)
        db.write(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, APELIDO,"
                 " ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CEP, UF, COD_CID, TIPO, PADRAO, ATIVO)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'S', 'S')"_s,
                 {empresa, codigo, e.codigo, QString::fromUtf8(e.apelido), f.value(4), f.value(5),
                  f.value(6), f.value(8), f.value(7), f.value(10), f.value(9),
                  QString::fromLatin1(e.tipo)});
    c.setReturnValue(codigo);
}

// The return's allowance reversal: the return order's postings, as a sales return withdraws
// them; a return that drew no order has none.
void estornaVerbaDevolucao(db::RoutineContext &c)
{
    // A number drawn for a sale without an order names no order, and so no postings.
    if (c.param(u"@PCOD_PED"_s).toInt() == 0 ||
        c.db()
            .scalar(u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                    {c.param(u"@PCOD_EMP"_s), c.param(u"@PCOD_PED"_s)})
            .isNull())
        return;
    db::callRoutine(c.db(), u"SP_ERP_EXCVBEXTRATO_DEVOLPEDVDA"_s,
                    {{u"@PCOD_EMP"_s, c.param(u"@PCOD_EMP"_s)},
                     {u"@PCOD_FIL"_s, c.param(u"@PCOD_FIL"_s)},
                     {u"@PCOD_PED"_s, c.param(u"@PCOD_PED"_s)}});
}

} // namespace

void registerReturnEffectuationRoutines()
{
    db::registerRoutine(rotina(u"PRC_ERP_INSERE_CR_TITULO"_s, kTitulo, [](db::RoutineContext &c) {
        insereLinha(c, u"CR_TITULO"_s, kTitulo);
    }));
    db::registerRoutine(
        rotina(u"PRC_ERP_INSERE_CR_PARCELAS"_s, kParcela,
               [](db::RoutineContext &c) { insereLinha(c, u"CR_PARCELAS"_s, kParcela); }));
    db::registerRoutine(rotina(u"SP_ERP_VER_FORNTCLIENTES"_s,
                               {u"COD_EMP"_s, u"COD_FORN"_s, u"USUARIO"_s},
                               verificaFornecedorCliente));
    db::registerRoutine(rotina(u"SP_ERP_EXCVBEXTRATO_NF_DEVOLUCAO"_s,
                               {u"COD_EMP"_s, u"COD_FIL"_s, u"COD_PED"_s}, estornaVerbaDevolucao));
}

} // namespace tarvo::invoicing
