#include "receipt/entrada/vinculo_devolucao.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

#include <optional>

namespace tarvo::receipt {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const kDiferenteVirgula =
    "Quantidade devolvida esta diferente da quantidade do XML!\rImpossível validar dados, por "
    "gentileza, realizar alteração!";
const char *const kDiferente =
    "Quantidade devolvida esta diferente da quantidade do XML!\rImpossível validar dados, por "
    "gentileza realizar alteração!";

// The numbers inside "(…)"; the text reaches the routine whole, so it is read again here.
QList<int> numerosDoParametro(const QString &texto)
{
    const QString t = texto.trimmed();
    QList<int> numeros;
    if (!t.startsWith(QLatin1Char('(')) || !t.endsWith(QLatin1Char(')')) ||
        !LeNumerosDocumento(t.mid(1, t.size() - 2), numeros))
        throw Error(S("Número(s) de documento inválido(s)!"));
    return numeros;
}

// The remainder, step and linked flag of the matching (18.113's validation).
struct Casamento {
    double resto = 0;
    int passo = 0;
    bool vinculado = false;
    bool parou = false;

    void inicia() { passo = 0; }
    // False when the validation stops here.
    bool consome(double inicio, double q, ItemXMLEntrada &item, const DocumentoDevolucao &linha,
                 int filial)
    {
        if (passo == 0) {
            resto = ArredondaValor(inicio - q, 3);
        } else {
            if (resto <= 0) {
                parou = true;
                return false;
            }
            resto = ArredondaValor(resto - q, 3);
        }
        ++passo;
        item.Cod_PedVda = QString::number(linha.CodPed);
        item.Cod_Fil_PedVda = filial;
        item.Item_PedVda = linha.Item;
        vinculado = true;
        return true;
    }
};

bool produtoRepetido(const QList<ItemXMLEntrada> &itens, const QList<DocumentoDevolucao> &linhas)
{
    for (const DocumentoDevolucao &l : linhas) {
        int n = 0;
        for (const ItemXMLEntrada &i : itens)
            if (i.ProdutoVinc == l.Cod_Prod)
                ++n;
        if (n > 1)
            return true;
    }
    return false;
}

void casaSemRepeticao(Casamento &c, QList<ItemXMLEntrada> &itens,
                      const QList<DocumentoDevolucao> &linhas, int filial)
{
    for (ItemXMLEntrada &item : itens) {
        if (c.resto != 0) {
            c.parou = true;
            return;
        }
        c.inicia();
        const double inicio = item.QtdVinc.value_or(0);
        for (const DocumentoDevolucao &l : linhas)
            if (l.Selecionar && l.Cod_Prod == item.ProdutoVinc &&
                !c.consome(inicio, l.QtdDevolvida, item, l, filial))
                return;
    }
}

void casaComRepeticao(Casamento &c, QList<ItemXMLEntrada> &itens,
                      const QList<DocumentoDevolucao> &linhas, int filial)
{
    for (const DocumentoDevolucao &l : linhas) {
        if (c.resto != 0) {
            c.parou = true;
            return;
        }
        if (!l.Selecionar)
            continue;
        double inicio = 0;
        for (const DocumentoDevolucao &o : linhas)
            if (o.Selecionar && o.Cod_Prod == l.Cod_Prod)
                inicio += o.QtdDevolvida;
        c.inicia();
        for (ItemXMLEntrada &item : itens)
            if (item.ProdutoVinc == l.Cod_Prod &&
                !c.consome(inicio, item.QtdVinc.value_or(0), item, l, filial))
                return;
    }
}

struct VinculoItem {
    QString pedido;
    std::optional<int> item, filial;
};

} // namespace

bool LeNumerosDocumento(const QString &texto, QList<int> &numeros)
{
    numeros.clear();
    static const QRegularExpression inteiro(QStringLiteral("^\\s*(\\d{1,9})\\s*$"));
    QList<int> lidos;
    for (const QString &parte : texto.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = inteiro.match(parte);
        if (!m.hasMatch())
            return false;
        lidos << m.captured(1).toInt();
    }
    numeros = lidos;
    return !numeros.isEmpty();
}

QString ValidaCamposDevolucao(const FiltroDevolucao &filtro, QString &campo)
{
    campo.clear();
    if (filtro.numeros.trimmed().isEmpty()) {
        campo = QStringLiteral("edtNumDoc");
        return S("Adicionar número de Documento!");
    }
    if (filtro.inicial.isNull()) {
        campo = QStringLiteral("dbedtDataInicial");
        return S("Adicionar período inicial!");
    }
    if (filtro.final.isNull()) {
        campo = QStringLiteral("dbedtDataFinal");
        return S("Adicionar período final!");
    }
    if (filtro.final < filtro.inicial)
        return S("Período incorreto, ajustar! ");
    return {};
}

db::RowSet PRC_ERP_PESQ_DEVOLUCAO(db::Database &db, const PRC_ERP_PESQ_DEVOLUCAO_Args &args)
{
    const QList<int> numeros = numerosDoParametro(args.PCOD_DOCUMENTO);
    QStringList marcas;
    QVariantList binds{args.PCOD_EMP, args.PCOD_DIV, args.PCOD_CLI};
    for (int n : numeros) {
        marcas << QStringLiteral("?");
        binds << n;
    }
    const QDate inicial = args.PDATA_INI;
    const QDate final = args.PDATA_FIM;
    binds << inicial << final.addDays(1);
    const QString chave =
        args.PCOD_TIPO == 1 ? QStringLiteral("P.NF") : QStringLiteral("P.COD_PED");
    // Only placeholders and one of two fixed column names join the text.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT I.COD_PED, I.COD_PROD, I.QTD, I.ITEM, I.VR_UNIT, I.VR_TOTAL,"
                       " P.COD_VEND FROM PV_PEDIDO P JOIN PV_PED_ITEM I ON I.COD_EMP ="
                       " P.COD_EMP AND I.COD_PED = P.COD_PED WHERE P.COD_EMP = ? AND P.COD_DIV ="
                       " ? AND P.COD_CLI = ? AND %1 IN (%2) AND P.DATA >= ? AND P.DATA < ? AND"
                       " COALESCE(I.CANCELADO, 'N') <> 'S' ORDER BY I.COD_PED, I.ITEM")
            .arg(chave, marcas.join(QStringLiteral(", "))),
        binds);
    return db::RowSet::fromQuery(q);
}

QList<DocumentoDevolucao> PesquisaDocumentosDevolucao(db::Database &db,
                                                      const FiltroDevolucao &filtro)
{
    const db::RowSet set = PRC_ERP_PESQ_DEVOLUCAO(
        db, {.PCOD_EMP = filtro.empresa,
             .PCOD_DIV = filtro.filial,
             .PCOD_CLI = filtro.cliente,
             .PCOD_DOCUMENTO = QStringLiteral("(") + filtro.numeros + QStringLiteral(")"),
             .PCOD_TIPO = filtro.tipo,
             .PDATA_INI = filtro.inicial,
             .PDATA_FIM = filtro.final});
    QList<DocumentoDevolucao> linhas;
    for (qsizetype i = 0; i < set.size(); ++i) {
        DocumentoDevolucao d;
        d.CodPed = set.value(i, QStringLiteral("COD_PED")).toInt();
        d.Cod_Prod = set.value(i, QStringLiteral("COD_PROD")).toString().trimmed().toInt();
        d.Qtd = ArredondaValor(set.value(i, QStringLiteral("QTD")).toDouble(), 3);
        d.VlrUnit = ArredondaValor(set.value(i, QStringLiteral("VR_UNIT")).toDouble(), 2);
        d.VlrTotal = ArredondaValor(set.value(i, QStringLiteral("VR_TOTAL")).toDouble(), 2);
        d.CodVend = set.value(i, QStringLiteral("COD_VEND")).toInt();
        d.Item = set.value(i, QStringLiteral("ITEM")).toInt();
        linhas << d;
    }
    return linhas;
}

QString AjustaQtdDevolvida(DocumentoDevolucao &linha)
{
    if (linha.QtdDevolvida <= linha.Qtd)
        return {};
    linha.QtdDevolvida = 0;
    return S("Quantidade devolvida ultrapassou a quantidade original do documento!\rImpossível "
             "continuar, necessário realizar alteração!");
}

ResultadoValidacaoDevolucao ValidaQtdDevolvida(QList<ItemXMLEntrada> &itens,
                                               const QList<DocumentoDevolucao> &linhas, int filial)
{
    ResultadoValidacaoDevolucao r;
    if (linhas.isEmpty())
        return r;
    bool algum = false;
    for (const DocumentoDevolucao &l : linhas)
        algum = algum || (l.Selecionar && l.QtdDevolvida != 0);
    if (!algum) {
        r.mensagem = S("Selecione o(s) documentos(s) desejado(s), e insira a quantidade devolvida "
                       "para realizar a validação!");
        return r;
    }
    QList<VinculoItem> anteriores;
    for (const ItemXMLEntrada &i : itens)
        anteriores << VinculoItem{i.Cod_PedVda, i.Item_PedVda, i.Cod_Fil_PedVda};
    Casamento c;
    if (produtoRepetido(itens, linhas))
        casaComRepeticao(c, itens, linhas, filial);
    else
        casaSemRepeticao(c, itens, linhas, filial);
    if (c.parou)
        r.mensagem = S(kDiferenteVirgula);
    else if (c.resto != 0)
        r.mensagem = S(kDiferente);
    else if (c.vinculado) {
        r.validado = true;
        r.mensagem = S("Validação efetuada com sucesso!");
    } else {
        r.mensagem = S("Produto selecionado não destacado no XML!\rImpossível continuar!");
    }
    if (!r.validado)
        // The links a stopped validation wrote would otherwise be saved with the entry.
        for (qsizetype i = 0; i < itens.size(); ++i) {
            itens[i].Cod_PedVda = anteriores[i].pedido;
            itens[i].Item_PedVda = anteriores[i].item;
            itens[i].Cod_Fil_PedVda = anteriores[i].filial;
        }
    return r;
}

} // namespace tarvo::receipt
