#include "purchasing/gravacao_pedido_compra.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "purchasing/numeracao_compras.h"
#include "purchasing/pedido_compra_regras.h"
#include "purchasing/tdm_compras.h"

#include <QSqlQuery>

#include <memory>
#include <utility>
#include <vector>

namespace tarvo::purchasing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

db::Field &campo(db::Dataset &d, const char *nome)
{
    return d.FieldByName(QLatin1String(nome));
}

const char *const kColunasItem[] = {"COD_EMP", "COD_PED", "ITEM",     "COD_PROD", "DESCRICAO",
                                    "UNID",    "QTD",     "QTD_BONIF", "VR_UNIT", "VR_TOTAL",
                                    "SITUACAO", "OBS",    "COD_LSTPRC"};
const char *const kColunasParcela[] = {"COD_EMP",    "COD_FORN",  "COD_TITULO",    "PARCELA",
                                       "VR_PARCELA", "DT_VENCTO", "DT_VENCTO_ORIG"};

// Writes every row of the dataset as one INSERT each, with the listed columns.
template <size_t N>
void insereLinhas(db::Database &db, db::Dataset &d, const char *tabela,
                  const char *const (&colunas)[N])
{
    QStringList nomes;
    QStringList marcas;
    for (const char *c : colunas) {
        nomes << QLatin1String(c);
        marcas << S("?");
    }
    const QString sql = S("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QLatin1String(tabela), nomes.join(S(", ")), marcas.join(S(", ")));
    for (d.First(); !d.Eof(); d.Next()) {
        QVariantList valores;
        for (const char *c : colunas)
            valores << campo(d, c).Value();
        db.exec(sql, valores);
    }
}

// Gives every row of the cached dataset the values (column, value).
void carimba(db::Dataset &d, const std::vector<std::pair<const char *, QVariant>> &valores)
{
    for (d.First(); !d.Eof(); d.Next()) {
        d.Edit();
        for (const auto &[c, v] : valores)
            campo(d, c).SetValue(v);
        d.Post();
    }
}

double totalItens(db::Dataset &itens)
{
    double total = 0;
    for (itens.First(); !itens.Eof(); itens.Next())
        total += campo(itens, "VR_TOTAL").AsFloat();
    return total;
}

bool cancelaEdicao(db::Dataset &d)
{
    if (d.Active() && (d.State() == db::DatasetState::Insert ||
                       d.State() == db::DatasetState::Edit))
        d.Cancel();
    return true;
}

// The questions of the save, before anything is written; false when the save stops.
bool confirmaFinanceiro(Tdm_compras &dm, bool &financeiroAlterado)
{
    AtualizaFinanceiro(dm, financeiroAlterado);
    db::Dataset &header = dm.adodtsPed_Compra;
    const double soma = SomaParcelas(dm.adodtsCC_Parcelas);
    const QString totalParcelas = formatFloat(S("#,##0.00"), soma);
    const QString totalPedido = formatFloat(S("#,##0.00"), campo(header, "VALOR").AsFloat());
    if (soma != 0 && totalParcelas != totalPedido)
        return ConfirmacaoSistema(S("Valor total do pedido está diferente do valor total do "
                                    "financeiro do pedido! Deseja salvar mesmo assim?"));
    return true;
}

void escreve(Tdm_compras &dm, bool novo, int &numero)
{
    db::Database &db = dm.Connection();
    db::Dataset &header = dm.adodtsPed_Compra;
    db::Transaction tx(db);
    if (novo) {
        numero = ProximoCodigoPedidoCompra(db);
        campo(header, "COD_PED").SetValue(numero);
    }
    numero = campo(header, "COD_PED").AsInteger();
    const QVariant empresa = campo(header, "COD_EMP").Value();
    const QVariant fornecedor = campo(header, "COD_FORN").Value();
    carimba(dm.adodtsPed_Compra_Item, {{"COD_EMP", empresa}, {"COD_PED", numero}});
    carimba(dm.adodtsCC_Parcelas,
            {{"COD_EMP", empresa}, {"COD_FORN", fornecedor}, {"COD_TITULO", numero}});
    header.Post();
    // The order's rows are replaced whole: the pending rows are the order as the user left it.
    db.exec(S("DELETE FROM CC_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"), {empresa, numero});
    insereLinhas(db, dm.adodtsPed_Compra_Item, "CC_PED_ITEM", kColunasItem);
    db.exec(S("DELETE FROM CC_PARCELAS WHERE COD_EMP = ? AND COD_TITULO = ?"), {empresa, numero});
    insereLinhas(db, dm.adodtsCC_Parcelas, "CC_PARCELAS", kColunasParcela);
    try {
        tx.commit();
    } catch (const Error &e) {
        throw Error(S("Erro ao efetivar dados do pedido de compra no banco de dados! "
                      "Msg.Original: ") +
                    e.message());
    }
}

} // namespace

QString msgPedidoSemItens()
{
    return S("Não é possível gravar um pedido sem nenhum item!");
}

void GeraParcelas(Tdm_compras &dm)
{
    db::Dataset &header = dm.adodtsPed_Compra;
    const std::vector<ParcelaGerada> geradas = GeraParcelasCompra(
        dm.Connection(), campo(header, "COD_EMP").AsInteger(),
        campo(header, "COD_CPG").AsInteger(), campo(header, "VALOR").AsFloat(),
        campo(header, "PREV_ENTREGA").AsDate());
    if (geradas.empty())
        MensagemSistema(msgSemCondicao(), S("I"));
    PreencheParcelas(dm.adodtsCC_Parcelas, geradas, campo(header, "COD_EMP").AsInteger(),
                     campo(header, "COD_FORN").AsInteger(), campo(header, "COD_PED").AsInteger());
}

void AtualizaFinanceiro(Tdm_compras &dm, bool &financeiroAlterado)
{
    db::Dataset &header = dm.adodtsPed_Compra;
    if (!financeiroAlterado) {
        GeraParcelas(dm);
        return;
    }
    const double total = ArredondaValor(campo(header, "VALOR").AsFloat(), 2);
    if (total == SomaParcelas(dm.adodtsCC_Parcelas))
        return; // the save stamps the order's keys on them
    if (ConfirmacaoSistema(S("Pedido de compra já possui financeiro e já foi alterado. Deseja "
                             "gerar novo financeiro de acordo com a condição de pagamento?"))) {
        GeraParcelas(dm);
        financeiroAlterado = false;
    }
}

ResultadoGravacaoPedido GravaPedidoCompra(Tdm_compras &dm, GravacaoPedido &dados)
{
    ResultadoGravacaoPedido r;
    db::Dataset &header = dm.adodtsPed_Compra;
    db::Dataset &itens = dm.adodtsPed_Compra_Item;
    const auto recusa = [&r](const QString &mensagem, const char *tipo, CampoPedido campo) {
        if (!mensagem.isEmpty())
            MensagemSistema(mensagem, QLatin1String(tipo));
        r.campo = campo;
        return r;
    };
    if (const RecusaDatas datas =
            ValidaDatas(dados.textoPrevEntrega, campo(header, "DATA").AsDateTime().date())) {
        return recusa(datas.mensagem, "I", CampoPedido::PrevEntrega);
    }
    cancelaEdicao(itens);
    if (!itens.Active() || itens.IsEmpty())
        return recusa(msgPedidoSemItens(), "E", CampoPedido::Itens);
    campo(header, "VALOR").SetValue(totalItens(itens));
    campo(header, "PREV_ENTREGA").SetValue(QDateTime(DataDigitada(dados.textoPrevEntrega), {}));
    campo(header, "VENDEDOR").SetValue(dados.vendedor.trimmed());
    if (campo(header, "COD_FORN").AsInteger() == 0)
        return recusa(S("Informe o fornecedor!"), "I", CampoPedido::Fornecedor);
    if (campo(header, "COD_CPG").IsNull())
        return recusa(S("A condição de pagamento deve ser selecionada"), "I",
                      CampoPedido::Condicao);
    if (campo(header, "COD_COMPRADOR").IsNull())
        return recusa(S("Comprador deve ser preenchido(a) !"), "I", CampoPedido::Comprador);
    if (dados.modoReposicao)
        campo(header, "GERADO_XML")
            .SetValue(ConfirmacaoSistema(S("Deseja disponibilizar pedido para transmissão?"),
                                         S("N"))
                          ? S("N")
                          : S("P"));
    cancelaEdicao(dm.adodtsCC_Parcelas);
    if (!confirmaFinanceiro(dm, dados.financeiroAlterado))
        return recusa(QString(), "", CampoPedido::Nenhum);

    r.novo = header.State() == db::DatasetState::Insert;
    // Taken before anything is written: a failure puts the order back as the user left it.
    std::vector<std::pair<db::Dataset *, std::shared_ptr<const db::Dataset::Image>>> imagens;
    for (db::Dataset *d : {&header, &itens, &dm.adodtsCC_Parcelas})
        if (d->Active())
            imagens.emplace_back(d, d->TakeImage());
    try {
        escreve(dm, r.novo, r.pedido);
    } catch (const std::exception &e) {
        for (auto &[d, imagem] : imagens)
            d->RestoreImage(*imagem);
        const QString texto = QString::fromUtf8(e.what());
        MensagemSistema(texto.startsWith(S("Erro ao efetivar"))
                            ? texto
                            : S("Erro ao salvar produto. Msg. Original: ") + texto,
                        S("E"));
        r.pedido = 0;
        return r;
    }
    r.gravado = true;
    dm.AbreItens(r.pedido);
    dm.AbreParcelas(campo(header, "COD_FORN").AsInteger(), r.pedido, false);
    if (r.novo)
        MensagemSistema(S("Pedido %1 gerado com sucesso!").arg(r.pedido), S("I"));
    return r;
}

bool ExcluiPedidoCompra(Tdm_compras &dm, int company, int pedido)
{
    db::Database &db = dm.Connection();
    const auto situacaoRecusada = [](const QVariant &tipo, const QString &situacao) {
        if (tipo.toInt() == 1)
            return S("Pedido criado pelos processos de Requisição/Cotação.\nExclusão não "
                     "permitida!");
        if (situacao == QLatin1String("C"))
            return S("Pedido cancelado, exclusão não permitida!");
        if (situacao != QLatin1String("A"))
            return S("Pedido aprovado ou finalizado, exclusão não permitida!");
        return QString();
    };
    const QString sql =
        S("SELECT SITUACAO, TIPO_GER_PD FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?");
    {
        QSqlQuery q = db.exec(sql, {company, pedido});
        if (!q.next())
            return false;
        const QString recusa = situacaoRecusada(q.value(1), q.value(0).toString().trimmed());
        if (!recusa.isEmpty()) {
            MensagemSistema(recusa, S("I"));
            return false;
        }
    }
    if (!ConfirmacaoSistema(S("Deseja realmente excluir este registro?")))
        return false;
    db::Transaction tx(db);
    // Read again under the lock: another workstation may have approved it since the question.
    QSqlQuery q = db::lockRows(db, sql, {company, pedido});
    if (!q.next())
        return false;
    const QString recusa = situacaoRecusada(q.value(1), q.value(0).toString().trimmed());
    if (!recusa.isEmpty()) {
        tx.rollback();
        MensagemSistema(recusa, S("I"));
        return false;
    }
    db.exec(S("DELETE FROM CC_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"), {company, pedido});
    db.exec(S("DELETE FROM CC_PARCELAS WHERE COD_EMP = ? AND COD_TITULO = ?"), {company, pedido});
    db.exec(S("DELETE FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"), {company, pedido});
    tx.commit();
    return true;
}

bool DisponibilizaPedidoTransmissao(Tdm_compras &dm, int company, int pedido)
{
    db::Database &db = dm.Connection();
    const QString numero = QString::number(pedido);
    const auto situacao = [&] {
        QSqlQuery q = db.exec(S("SELECT SITUACAO, GERADO_XML FROM CC_PEDIDO WHERE COD_EMP = ? AND "
                                "COD_PED = ?"),
                              {company, pedido});
        return q.next() ? DescricaoSituacaoPedido(q.value(0).toString(), q.value(1).toString())
                        : QString();
    };
    const QString atual = situacao();
    if (atual == S("DISPONÍVEL PARA TRANSMISSÃO")) {
        MensagemSistema(S("Pedido ") + numero + S(" já está disponível para transmissão!"), S("I"));
        return false;
    }
    if (atual == QLatin1String("PEDIDO TRANSMITIDO")) {
        MensagemSistema(S("Pedido ") + numero + S(" já foi transmitido!"), S("I"));
        return false;
    }
    if (!ConfirmacaoSistema(S("Deseja disponibilizar o pedido ") + numero +
                            S(" para transmissão?")))
        return false;
    int linhas = 0;
    try {
        // Only from the state it was seen in: another workstation may have moved it since.
        linhas = db.write(S("UPDATE CC_PEDIDO SET GERADO_XML = 'N' WHERE COD_EMP = ? AND "
                            "COD_PED = ? AND SITUACAO = 'A' AND COALESCE(GERADO_XML, 'P') = 'P'"),
                          {company, pedido});
    } catch (const std::exception &e) {
        MensagemSistema(S("ERRO ao disponibilizar pedido para transmissão!\nMsg.Original: ") +
                            QString::fromUtf8(e.what()),
                        S("E"));
        return false;
    }
    if (linhas == 0) {
        MensagemSistema(S("Pedido ") + numero + S(" não está mais pendente de transmissão: ") +
                            situacao() + S("."),
                        S("I"));
        return false;
    }
    MensagemSistema(S("Pedido ") + numero + S(" disponibilizado para transmissão com sucesso!"),
                    S("I"));
    return true;
}

} // namespace tarvo::purchasing
