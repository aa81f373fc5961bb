#include "invoicing/return_effectuation.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "payables/despesa_pedido.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

// One row of `tabela` from the given columns; nulls are left out.
void insereLinha(db::Database &db, const QString &tabela,
                 const QList<std::pair<const char16_t *, QVariant>> &colunas)
{
    QStringList nomes, marcas;
    QVariantList valores;
    for (const auto &[col, v] : colunas) {
        if (v.isNull())
            continue;
        nomes << QString::fromUtf16(col), marcas << u"?"_s, valores << v;
    }
    db.write(u"INSERT INTO "_s + tabela + u" ("_s + nomes.join(u", "_s) + u") VALUES ("_s +
                 marcas.join(u", "_s) + u")"_s,
             valores);
}

template <class V> QVariant orNull(const std::optional<V> &v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}
QVariant orNull(const QString &v)
{
    return v.isNull() ? QVariant() : QVariant(v);
}
QVariant orNull(const QDateTime &v)
{
    return v.isNull() ? QVariant() : QVariant(v);
}

} // namespace

void PRC_ERP_INSERE_CR_TITULO(db::Database &db, const PRC_ERP_INSERE_CR_TITULO_Args &a)
{
    db::Transaction tx(db);
    insereLinha(db, u"CR_TITULO"_s,
                {{u"COD_EMP", a.PCOD_EMP},
                 {u"TITULO", a.PTITULO},
                 {u"TIPO", orNull(a.PTIPO)},
                 {u"COD_DIV", orNull(a.PCOD_DIV)},
                 {u"COD_CLI", orNull(a.PCOD_CLI)},
                 {u"DATA", orNull(a.PDATA)},
                 {u"VALOR", orNull(a.PVALOR)},
                 {u"COD_PAGTO", orNull(a.PCOD_PAGTO)},
                 {u"SITUACAO", orNull(a.PSITUACAO)},
                 {u"SERIE", orNull(a.PSERIE)},
                 {u"USUARIO_INC", orNull(a.PUSUARIO_INC)},
                 {u"DT_INC", orNull(a.PDT_INC)},
                 {u"OPERACAO", orNull(a.POPERACAO)},
                 {u"COD_VEND", orNull(a.PCOD_VEND)},
                 {u"BOLETO", orNull(a.PBOLETO)},
                 {u"OBS", orNull(a.POBS)}});
    tx.commit();
}

void PRC_ERP_INSERE_CR_PARCELAS(db::Database &db, const PRC_ERP_INSERE_CR_PARCELAS_Args &a)
{
    db::Transaction tx(db);
    insereLinha(db, u"CR_PARCELAS"_s,
                {{u"COD_EMP", a.PCOD_EMP},
                 {u"TITULO", a.PTITULO},
                 {u"TIPO", orNull(a.PTIPO)},
                 {u"PARCELA", a.PPARCELA},
                 {u"VR_PAR", orNull(a.PVR_PAR)},
                 {u"DT_VECTO", orNull(a.PDT_VECTO)},
                 {u"SITUACAO", orNull(a.PSITUACAO)},
                 {u"DT_VECTO_ORIG", orNull(a.PDT_VECTO_ORIG)},
                 {u"SERIE", orNull(a.PSERIE)},
                 {u"COD_DIV", orNull(a.PCOD_DIV)}});
    tx.commit();
}

SP_ERP_VER_FORNTCLIENTES_Result SP_ERP_VER_FORNTCLIENTES(db::Database &db, int PCOD_EMP,
                                                         int PCOD_FORN, const QString &PUSUARIO)
{
    db::Transaction tx(db);
    SP_ERP_VER_FORNTCLIENTES_Result result;
    const int empresa = PCOD_EMP;
    QSqlQuery f = db.exec(u"SELECT RAZAO_SOCIAL, FANTASIA, CNPJ, IE, ENDERECO, NUMERO,"
                          " COMPLEMENTO, CEP, BAIRRO, CIDADE, UF, CPG FROM TFORNECEDOR"
                          " WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                          {empresa, PCOD_FORN});
    if (!f.next())
        throw Error(u"Fornecedor %1 não encontrado."_s.arg(PCOD_FORN));
    const QString cnpj = f.value(2).toString().trimmed();
    const QVariant existente =
        db.scalar(u"SELECT COD_CLI FROM TCLIENTES WHERE COD_EMP = ? AND TRIM(CNPJ) = ?"
                  " ORDER BY COD_CLI LIMIT 1"_s,
                  {empresa, cnpj});
    if (!existente.isNull()) {
        result.returnValue = existente.toInt();
        tx.commit();
        return result;
    }
    const int codigo = app::ProximoCodigoEmpresa(db, u"COD_CLI"_s, u"TCLIENTES"_s, empresa);
    db.write(
        u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA,"
        " CNPJ, IE, ENDERECO, NUMERO, COMPLEMENTO, CEP, BAIRRO, CIDADE, UF, CPG, DESCONTO,"
        " DT_CADASTRO, ATIVO, FLAG, USUARIO, TIPO_VENDA, FILGERNF, EPP_ME)"
        " VALUES (?, ?, 'J', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 'S', 'S', ?, '1', 2, 'S')"_s,
        {empresa, codigo, f.value(0), f.value(1), cnpj, f.value(3), f.value(4), f.value(5),
         f.value(6), f.value(7), f.value(8), f.value(9), f.value(10), f.value(11),
         db.serverDateTime().date().toString(u"dd/MM/yyyy"_s), orNull(PUSUARIO)});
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
    result.returnValue = codigo;
    tx.commit();
    return result;
}

void SP_ERP_EXCVBEXTRATO_NF_DEVOLUCAO(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    // A number drawn for a sale without an order names no order, and so no postings.
    if (PCOD_PED == 0 ||
        db.scalar(u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                  {PCOD_EMP, PCOD_PED})
            .isNull())
        return;
    db::Transaction tx(db);
    payables::SP_ERP_EXCVBEXTRATO_DEVOLPEDVDA(db, PCOD_EMP, PCOD_FIL, PCOD_PED);
    tx.commit();
}

} // namespace tarvo::invoicing
