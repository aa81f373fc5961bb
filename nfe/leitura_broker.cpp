#include "nfe/leitura_broker.h"

#include "framework/core/errors.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/xml/xml_loader.h"
#include "nfe/xml_nfe_proc.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

namespace tarvo::nfe {

namespace {

const QString kForaDoPadrao = QStringLiteral(
    "Arquivo fora do padrão especificado de acordo com layout da NFe da SEFAZ, para arquivos de "
    "distribuição. Msg Org: ");

struct ClienteBroker {
    int codigo = 0;
    QString fantasia, razao, gerautnf;
    int pagamento = 0;
    int vendedor = 0;
};

struct ProdutoBroker {
    int codigo = 0;
    double fator = 0, peQtd = 0, pesoBruto = 0;
    QString fatorUnd, peUnd;
};

ClienteBroker PesquisaClienteCNPJ(db::Database &db, int empresa, const QString &documento)
{
    ClienteBroker cliente;
    const QString cnpj = documento.trimmed();
    if (cnpj.isEmpty())
        return cliente;
    try {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CPG, TIPO_VENDA, VENDEDOR,"
                           " VENDEDOR2, VENDEDOR3 FROM TCLIENTES WHERE COD_EMP = ? AND CNPJ = ?"
                           " ORDER BY COD_CLI LIMIT 1"),
            {empresa, cnpj});
        const db::RowSet rows = db::RowSet::fromQuery(q);
        if (rows.isEmpty())
            return cliente;
        cliente.codigo = rows.value(0, QStringLiteral("COD_CLI")).toInt();
        cliente.razao = rows.value(0, QStringLiteral("RAZAO_SOCIAL")).toString();
        cliente.fantasia = rows.value(0, QStringLiteral("NOME_FANTASIA")).toString();
        cliente.pagamento = rows.value(0, QStringLiteral("CPG")).toInt();
        cliente.gerautnf = rows.value(0, QStringLiteral("TIPO_VENDA")).toString();
        const QVariant v3 = rows.value(0, QStringLiteral("VENDEDOR3"));
        const QVariant v2 = rows.value(0, QStringLiteral("VENDEDOR2"));
        cliente.vendedor = !v3.isNull()   ? v3.toInt()
                           : !v2.isNull() ? v2.toInt()
                                          : rows.value(0, QStringLiteral("VENDEDOR")).toInt();
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Erro ao pesquisar o Cliente. Msg Org: ") + errorMessage(e));
    }
    return cliente;
}

// An empty or "SEM GTIN" bar code names no product: it is never looked up.
ProdutoBroker PesquisaProdutoEAN(db::Database &db, int empresa, const QString &ean)
{
    ProdutoBroker produto;
    const QString codigo = ean.trimmed();
    if (codigo.isEmpty() || codigo.compare(QStringLiteral("SEM GTIN"), Qt::CaseInsensitive) == 0)
        return produto;
    try {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT COD_PROD, FATOR, FATORUN, PE_QTD, PE_UNID, PESO_BRUTO"
                                   " FROM CE_PRODUTOS WHERE COD_EMP = ? AND PROCODBAR = ?"
                                   " ORDER BY COD_PROD LIMIT 1"),
                    {empresa, codigo});
        const db::RowSet rows = db::RowSet::fromQuery(q);
        if (rows.isEmpty())
            return produto;
        produto.codigo = rows.value(0, QStringLiteral("COD_PROD")).toInt();
        produto.fator = rows.value(0, QStringLiteral("FATOR")).toDouble();
        produto.fatorUnd = rows.value(0, QStringLiteral("FATORUN")).toString();
        produto.peQtd = rows.value(0, QStringLiteral("PE_QTD")).toDouble();
        produto.peUnd = rows.value(0, QStringLiteral("PE_UNID")).toString();
        produto.pesoBruto = rows.value(0, QStringLiteral("PESO_BRUTO")).toDouble();
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Erro ao pesquisar o Produto. Msg Org: ") + errorMessage(e));
    }
    return produto;
}

QDate DataDoDocumento(const QString &texto)
{
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!data.isValid())
        throw ConversionError(
            QStringLiteral("Elemento dVenc: '%1' não é uma data válida.").arg(texto));
    return data;
}

// A value of the document, its refusal naming the element (and the item, from 1, when it is
// one's): a missing element reads as empty, which is no value.
double ValorDoElemento(const char *elemento, const QString &texto, int item = 0)
{
    try {
        return ValorDoDocumento(texto);
    } catch (const ConversionError &e) {
        const QString onde = item > 0 ? QStringLiteral("Item %1, elemento %2: ").arg(item).arg(
                                            QLatin1StringView(elemento))
                                      : QStringLiteral("Elemento %1: ").arg(
                                            QLatin1StringView(elemento));
        throw ConversionError(onde + e.message());
    }
}

PedidoBroker LeCabecalho(db::Database &db, const proc::TXMLInfNFeType &inf,
                         const ContextoLeituraBroker &contexto)
{
    PedidoBroker p;
    p.COD_EMP = contexto.empresa;
    p.COD_DIV = contexto.filial;
    // A recipient who is a person carries a CPF and no CNPJ.
    const proc::TXMLDestType dest = inf.dest();
    p.CNPJ = dest.CNPJ().trimmed();
    if (p.CNPJ.isEmpty())
        p.CNPJ = dest.CPF().trimmed();
    const ClienteBroker cliente = PesquisaClienteCNPJ(db, p.COD_EMP, p.CNPJ);
    p.COD_CLI = cliente.codigo;
    p.NOME_FANTASIA = cliente.fantasia.trimmed().isEmpty() ? dest.xNome() : cliente.fantasia;
    p.RAZAO_SOCIAL = cliente.razao;
    p.DATA = contexto.dataServidor;
    p.DT_ENTREGA = contexto.dataServidor;
    p.VR_PEDIDO = ArredondaValor(ValorDoElemento("vNF", inf.total().ICMSTot().vNF()), 2);
    p.VR_CUSTO = p.VR_PEDIDO;
    // the first instalment's due date; an invoice paid at sight has none
    const proc::TXMLCobrType cobr = inf.cobr();
    const QString vencimento = cobr.count() > 0 ? cobr.item(0).dVenc() : QString();
    p.DT_VECTO =
        vencimento.trimmed().isEmpty() ? contexto.dataServidor : DataDoDocumento(vencimento);
    p.SITUACAO = QStringLiteral("A");
    p.COD_VEND = cliente.vendedor;
    p.USUARIO = p.USUCAR = p.USUARIO_CADASTRO = contexto.usuario;
    p.NF = QString::number(inf.ide().nNF());
    p.DATCAD = contexto.agora.date();
    p.DATA_HORA_CADASTRO = contexto.agora;
    p.COD_PAGTO = cliente.pagamento;
    p.GERAUTNF = cliente.gerautnf;
    p.TIPO_MOVTO = contexto.tipoMovto;
    return p;
}

QList<ItemPedidoBroker> LeItens(db::Database &db, const proc::TXMLInfNFeType &inf, int empresa)
{
    QList<ItemPedidoBroker> itens;
    // One lookup per distinct bar code: a document lists a product on several lines.
    QHash<QString, ProdutoBroker> produtos;
    int k = 0;
    for (const proc::TXMLDetType &det : inf.det().items()) {
        const proc::TXMLProdType prod = det.prod();
        ItemPedidoBroker item;
        item.COD_EMP = empresa;
        item.ITEM = ++k;
        item.EAN = prod.cEAN();
        item.DESCRICAO = prod.xProd();
        const QString chave = item.EAN.trimmed();
        if (!produtos.contains(chave))
            produtos.insert(chave, PesquisaProdutoEAN(db, empresa, chave));
        const ProdutoBroker &produto = produtos[chave];
        item.COD_PROD = QString::number(produto.codigo);
        item.FATOR_QTD = ArredondaValor(produto.fator, 4);
        item.PE_QTD = ArredondaValor(produto.peQtd, 4);
        item.FATOR_UND = produto.fatorUnd;
        item.PE_UND = produto.peUnd;
        item.PESO_BRUTO = produto.pesoBruto;
        item.UNID = prod.uCom();
        item.QTD = ArredondaValor(ValorDoElemento("qCom", prod.qCom(), k), 4);
        item.QTD_SOLIC = item.QTD;
        item.VR_UNIT = ValorDoElemento("vUnCom", prod.vUnCom(), k);
        item.VR_CUSTO = item.VR_UNIT;
        item.VR_TOTAL = ValorDoElemento("vProd", prod.vProd(), k);
        itens.append(item);
    }
    return itens;
}

QString ChaveDeAcesso(const proc::TXMLNfeProcType &proc)
{
    const QString chave = proc.protNFe().infProt().chNFe().trimmed();
    if (!chave.isEmpty())
        return chave;
    QString id = proc.NFe().infNFe().Id().trimmed();
    if (id.startsWith(QStringLiteral("NFe")))
        id.remove(0, 3);
    return id;
}

} // namespace

int CodigoDaEntrada(const QString &entrada)
{
    const qsizetype traco = entrada.indexOf(QLatin1Char('-'));
    if (traco <= 0)
        return 0;
    bool ok = false;
    const int codigo = entrada.left(traco).trimmed().toInt(&ok);
    return ok ? codigo : 0;
}

double ValorDoDocumento(const QString &texto)
{
    // The schema's decimal point: "1234.56" is 1234,56, never thousands.
    QString brasileiro = texto.trimmed();
    brasileiro.replace(QLatin1Char('.'), QLatin1Char(','));
    return TextoParaValor(brasileiro);
}

DocumentoBroker LeDocumentoBroker(db::Database &db, const QString &arquivo,
                                  const ContextoLeituraBroker &contexto)
{
    DocumentoBroker documento;
    try {
        xml::XmlDocument doc = xml::loadXmlFile(arquivo);
        const proc::TXMLNfeProcType proc = proc::GetNfeProcBinding(doc);
        const proc::TXMLInfNFeType inf = proc.NFe().infNFe();
        documento.cabecalho = LeCabecalho(db, inf, contexto);
        documento.cabecalho.chave = ChaveDeAcesso(proc);
        documento.itens = LeItens(db, inf, contexto.empresa);
    } catch (const xml::XmlError &e) {
        throw Error(kForaDoPadrao + e.message());
    } catch (const ConversionError &e) {
        throw Error(kForaDoPadrao + e.message());
    }
    return documento;
}

LoteBroker LeLoteBroker(db::Database &db, const QStringList &linhas,
                        const ContextoLeituraBroker &contexto)
{
    LoteBroker lote;
    QHash<QString, int> lidas; // access key -> line
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const int linha = int(i) + 1;
        const QString arquivo = linhas[i].trimmed();
        if (arquivo.isEmpty())
            continue;
        const QString nome = QFileInfo(arquivo).fileName();
        DocumentoBroker documento;
        try {
            documento = LeDocumentoBroker(db, arquivo, contexto);
        } catch (const Error &e) {
            QString motivo = e.message();
            if (motivo.startsWith(kForaDoPadrao))
                motivo = QStringLiteral("fora do padrão (") + motivo.mid(kForaDoPadrao.size()) +
                         QLatin1Char(')');
            lote.ignorados.append(QStringLiteral("Linha %1: %2 - %3").arg(linha).arg(nome, motivo));
            continue;
        }
        const QString chave = documento.cabecalho.chave;
        if (!chave.isEmpty() && lidas.contains(chave)) {
            lote.ignorados.append(QStringLiteral("Linha %1: %2 - mesma chave de acesso da linha %3")
                                      .arg(linha)
                                      .arg(nome)
                                      .arg(lidas.value(chave)));
            continue;
        }
        lidas.insert(chave, linha);
        documento.cabecalho.COD_PED = linha;
        lote.pedidos.append(documento.cabecalho);
        for (ItemPedidoBroker &item : documento.itens) {
            item.COD_PED = linha;
            lote.itens.append(item);
        }
    }
    return lote;
}

QString MensagemArquivosIgnorados(const QStringList &ignorados)
{
    if (ignorados.isEmpty())
        return {};
    return QStringLiteral("Arquivo(s) não incluído(s) no lote:\n") + ignorados.join(u'\n');
}

} // namespace tarvo::nfe
