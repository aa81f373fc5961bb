#include "catalogue/product_prices.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/ry_general_tools.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "stock/product_helpers.h"

#include <QSqlQuery>

namespace tarvo::catalogue {

namespace {

const QString kSistemaEstoques = QStringLiteral("Estoques");
constexpr int kMenuProdutos = 1;
constexpr int kItemReiniciaEstoque = 17;
constexpr int kItemSituacao = 20;

bool editando(const db::Dataset &d)
{
    return d.State() == db::DatasetState::Insert || d.State() == db::DatasetState::Edit;
}

QString mensagemOriginal(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return dbError->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

// Latest first: the year part, then the month part of "MM/YYYY".
const QString kOrdemMesAno =
    QStringLiteral(" ORDER BY SUBSTR(MES_ANO, 4, 4) DESC, SUBSTR(MES_ANO, 1, 2) DESC");

const QString kColunasFechamento =
    QStringLiteral("SELECT MES_ANO, SALDO_QTD, SALDO_VALOR, CUSTO_MEDIO, USUARIO, DATA_HORA"
                   " FROM NF_FECHTO_ESTOQUE WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?");

} // namespace

QString LegendaMargemProduto(int tipoCalculo)
{
    switch (tipoCalculo) {
    case 1:
        return QStringLiteral("* MarkUp D");
    case 2:
        return QStringLiteral("* R$ Fixo");
    default:
        return QStringLiteral("* Lucro %");
    }
}

bool PrecoPorFilial(const QString &habCustoPorFilial)
{
    return habCustoPorFilial.trimmed() != QLatin1String("N");
}

void TextosPrecoLembrados::limpa()
{
    vrCompra.clear();
    lucro.clear();
    vrVenda.clear();
}

void TextosPrecoLembrados::iniciaAlteracao(const QString &compra, const QString &margem,
                                           const QString &venda)
{
    vrCompra = compra.trimmed().isEmpty() ? QString() : QString(compra).remove(QLatin1Char('.'));
    lucro = margem.trimmed().isEmpty() ? QString() : margem;
    vrVenda = venda.trimmed().isEmpty() ? QString() : venda;
}

void TextosPrecoLembrados::atualiza(const QString &compra, const QString &margem,
                                    const QString &venda)
{
    if (!compra.isEmpty())
        vrCompra = QString(compra).remove(QLatin1Char('.'));
    if (!margem.isEmpty())
        lucro = margem;
    if (!venda.isEmpty())
        vrVenda = venda;
}

bool SaidaCampoPreco(db::Dataset &produto, CampoPreco campo, const QString &texto,
                     const TextosPrecoLembrados &lembrados, int tipoCalculo)
{
    if (!editando(produto))
        return false;
    const QString &lembrado = campo == CampoPreco::VrCompra ? lembrados.vrCompra
                              : campo == CampoPreco::Lucro  ? lembrados.lucro
                                                            : lembrados.vrVenda;
    if (lembrado.trimmed() == texto.trimmed())
        return false;
    if (campo == CampoPreco::VrVenda)
        stock::CalculaPercentualLucro(produto, tipoCalculo);
    else
        stock::CalculaPrecoVenda(produto, tipoCalculo);
    return true;
}

bool AplicaMudancaSituacao(db::Dataset &produto, const QString &situacao, const QDate &hoje,
                           const QString &apelido)
{
    if (!editando(produto))
        return false;
    produto.FieldByName(QStringLiteral("INC_ICM")).SetValue(situacao);
    if (situacao == QLatin1String("N")) {
        produto.FieldByName(QStringLiteral("DT_DESATIVACAO"))
            .SetAsDateTime(QDateTime(hoje, QTime(0, 0)));
        produto.FieldByName(QStringLiteral("USUARIO_INATIVACAO")).SetAsString(apelido);
    } else {
        produto.FieldByName(QStringLiteral("DT_DESATIVACAO")).Clear();
        produto.FieldByName(QStringLiteral("USUARIO_INATIVACAO")).Clear();
    }
    return true;
}

void GravaSituacaoProduto(db::Database &db, const QString &situacaoGravada, int produto,
                          int empresa, const QString &apelido, bool incluiFiliais)
{
    db::Transaction tx(db);
    if (situacaoGravada.trimmed() != QLatin1String("S")) {
        db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET INC_ICM = 'S', DT_DESATIVACAO = NULL,"
                               " USUARIO_INATIVACAO = NULL WHERE COD_EMP = ? AND COD_PROD = ?"),
                {empresa, produto});
        if (incluiFiliais)
            db.exec(QStringLiteral("UPDATE CE_PRODUTOS_FILIAL SET SITUACAO = 'S',"
                                   " DT_INATIVACAO = NULL, USUARIO_INATIVACAO = NULL"
                                   " WHERE COD_EMP = ? AND COD_PROD = ?"),
                    {empresa, produto});
    } else {
        const QDateTime meiaNoite(db.serverDateTime().date(), QTime(0, 0));
        db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET INC_ICM = 'N', DT_DESATIVACAO = ?,"
                               " USUARIO_INATIVACAO = ? WHERE COD_EMP = ? AND COD_PROD = ?"),
                {meiaNoite, apelido, empresa, produto});
        if (incluiFiliais)
            db.exec(QStringLiteral("UPDATE CE_PRODUTOS_FILIAL SET SITUACAO = 'N',"
                                   " DT_INATIVACAO = ?, USUARIO_INATIVACAO = ?"
                                   " WHERE COD_EMP = ? AND COD_PROD = ?"),
                    {meiaNoite, apelido, empresa, produto});
    }
    tx.commit();
}

PermissoesProduto VerificaPermissoesProduto(db::Database &db, int empresa, int usuario)
{
    PermissoesProduto permissoes;
    permissoes.reiniciaEstoque = app::TRyGeneralTools::UserHasMenuItem(
        db, empresa, usuario, kMenuProdutos, kItemReiniciaEstoque, kSistemaEstoques);
    permissoes.alteraSituacao = app::TRyGeneralTools::UserHasMenuItem(
        db, empresa, usuario, kMenuProdutos, kItemSituacao, kSistemaEstoques);
    return permissoes;
}

void preparaResumoCustoMedio(db::Dataset &resumo)
{
    if (resumo.Active())
        resumo.Close();
    resumo.clearFieldDefs();
    resumo.addFieldDef(QStringLiteral("EXPAND"), db::FieldType::String, 1);
    resumo.addFieldDef(QStringLiteral("COD_EMP"), db::FieldType::Integer);
    resumo.addFieldDef(QStringLiteral("COD_DIV"), db::FieldType::Integer);
    resumo.addFieldDef(QStringLiteral("FILIAL"), db::FieldType::String, 65);
    resumo.addFieldDef(QStringLiteral("COD_PROD"), db::FieldType::Integer);
    resumo.addFieldDef(QStringLiteral("MES_ANO"), db::FieldType::String, 7);
    resumo.addFieldDef(QStringLiteral("SALDO_QTD"), db::FieldType::Float);
    resumo.addFieldDef(QStringLiteral("SALDO_VALOR"), db::FieldType::Float);
    resumo.addFieldDef(QStringLiteral("CUSTO_MEDIO"), db::FieldType::Float);
    resumo.addFieldDef(QStringLiteral("USUARIO"), db::FieldType::String, 30);
    resumo.addFieldDef(QStringLiteral("DATA_HORA"), db::FieldType::DateTime);
    resumo.CreateDataSet();
    resumo.FieldByName(QStringLiteral("SALDO_QTD")).SetDisplayFormat(QStringLiteral("#,###0.000"));
    resumo.FieldByName(QStringLiteral("SALDO_VALOR")).SetDisplayFormat(QStringLiteral("#,##0.00"));
    resumo.FieldByName(QStringLiteral("CUSTO_MEDIO")).SetDisplayFormat(QStringLiteral("#,##0.00"));
}

QString CarregaCustoMedioFiliais(db::Database &db, db::Dataset &resumo, int empresa, int produto)
{
    struct Filial {
        int codigo;
        QString rotulo;
    };
    QList<Filial> filiais;
    try {
        QSqlQuery q =
            db.exec(QStringLiteral(
                        "SELECT DISTINCT F.COD_FIL, D.RAZAO_SOCIAL FROM NF_FECHTO_ESTOQUE F"
                        " INNER JOIN TDIVISAO D ON D.COD_EMP = F.COD_EMP AND D.COD_DIV = F.COD_FIL"
                        " WHERE F.COD_EMP = ? AND F.COD_PROD = ? ORDER BY F.COD_FIL"),
                    {empresa, produto});
        while (q.next())
            filiais.append({q.value(0).toInt(), QStringLiteral("00") + q.value(0).toString() +
                                                    QStringLiteral(" - ") +
                                                    q.value(1).toString().trimmed()});
    } catch (const std::exception &e) {
        return QStringLiteral("Custo Médio - ERRO AO PESQUISAR FILIAIS COM CUSTO MÉDIO "
                              "PROCESSADO! Msg.Original: ") +
               mensagemOriginal(e);
    }

    if (!resumo.Active() || resumo.FieldCount() == 0)
        preparaResumoCustoMedio(resumo);
    resumo.EmptyDataSet();
    for (const Filial &filial : filiais) {
        resumo.Append();
        resumo.FieldByName(QStringLiteral("COD_EMP")).SetAsInteger(empresa);
        resumo.FieldByName(QStringLiteral("COD_DIV")).SetAsInteger(filial.codigo);
        resumo.FieldByName(QStringLiteral("FILIAL")).SetAsString(filial.rotulo.left(65));
        resumo.FieldByName(QStringLiteral("COD_PROD")).SetAsInteger(produto);
        try {
            QSqlQuery q = db.exec(kColunasFechamento + kOrdemMesAno + QStringLiteral(" LIMIT 1"),
                                  {empresa, filial.codigo, produto});
            if (!q.next()) {
                resumo.Cancel();
                continue;
            }
            resumo.FieldByName(QStringLiteral("MES_ANO")).SetValue(q.value(0));
            resumo.FieldByName(QStringLiteral("SALDO_QTD")).SetValue(q.value(1));
            resumo.FieldByName(QStringLiteral("SALDO_VALOR")).SetValue(q.value(2));
            resumo.FieldByName(QStringLiteral("CUSTO_MEDIO")).SetValue(q.value(3));
            resumo.FieldByName(QStringLiteral("USUARIO")).SetValue(q.value(4));
            if (!q.value(5).isNull())
                resumo.FieldByName(QStringLiteral("DATA_HORA"))
                    .SetValue(db::toDateTime(q.value(5)));
            resumo.Post();
        } catch (const std::exception &e) {
            if (resumo.State() != db::DatasetState::Browse)
                resumo.Cancel();
            resumo.First();
            return QStringLiteral("Custo Médio - ERRO AO CARREGAR MÊS ATUAL! Msg.Original: ") +
                   mensagemOriginal(e);
        }
    }
    resumo.First();
    return QStringLiteral("Custo Médio - Últimos 12 meses (apenas informativo)");
}

QString AbreCustoMedioUltimosMeses(db::Dataset &resumo, db::Dataset &detalhe)
{
    detalhe.Close();
    if (!resumo.Active() || resumo.IsEmpty())
        return {};
    try {
        detalhe.setSql(kColunasFechamento + kOrdemMesAno +
                       QStringLiteral(" LIMIT %1").arg(mesesCustoMedio));
        detalhe.setParams({resumo.FieldByName(QStringLiteral("COD_EMP")).AsInteger(),
                           resumo.FieldByName(QStringLiteral("COD_DIV")).AsInteger(),
                           resumo.FieldByName(QStringLiteral("COD_PROD")).AsInteger()});
        detalhe.Open();
        detalhe.SetReadOnly(true);
        detalhe.FieldByName(QStringLiteral("SALDO_QTD"))
            .SetDisplayFormat(QStringLiteral("#,###0.000"));
        detalhe.FieldByName(QStringLiteral("SALDO_VALOR"))
            .SetDisplayFormat(QStringLiteral("#,##0.00"));
        detalhe.FieldByName(QStringLiteral("CUSTO_MEDIO"))
            .SetDisplayFormat(QStringLiteral("#,##0.00"));
    } catch (const std::exception &e) {
        return QStringLiteral("Custo Médio - ERRO AO CARREGAR ÚLTIMOS 12 MESES! Msg.Original: ") +
               mensagemOriginal(e);
    }
    return {};
}

bool ValidaFornecedorPadrao(db::Database &db, int empresa, const QString &codigo, QString &fantasia,
                            QString &recusa)
{
    fantasia.clear();
    recusa.clear();
    const QString texto = codigo.trimmed();
    if (texto.isEmpty() || texto == QLatin1String("0"))
        return true;
    bool ok = false;
    const int cod = texto.toInt(&ok);
    const std::optional<QString> nome =
        ok ? app::FantasiaFornecedor(db, empresa, cod) : std::nullopt;
    if (!nome) {
        recusa = QStringLiteral("Fornecedor não cadastrado !");
        return false;
    }
    fantasia = nome->trimmed();
    return true;
}

} // namespace tarvo::catalogue
