#include "commercial/layouts_pedido.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/rounding.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "sales/parametros_venda.h"
#include "sales/totais_pedido.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace tarvo::commercial {

namespace {

Recusa recusa(const QString &mensagem, const char *campo, const char *tipo = "I")
{
    Recusa r;
    r.mensagem = mensagem;
    r.campo = QLatin1String(campo);
    r.tipo = QLatin1String(tipo);
    return r;
}

// --- Print data.

// The columns of a print row, in the order the routine returns them.
const QStringList colunasImpressao = {
    // Order header.
    QStringLiteral("COD_PED"), QStringLiteral("NF"), QStringLiteral("COD_DIV"),
    QStringLiteral("DATA"), QStringLiteral("DT_VECTO"), QStringLiteral("DT_ENTREGA"),
    QStringLiteral("COD_CLI"), QStringLiteral("VR_PEDIDO"), QStringLiteral("VR_TOTAL_COM_ST"),
    QStringLiteral("OBS"), QStringLiteral("CXAPAL"), QStringLiteral("VOLUME"),
    QStringLiteral("GERAUTNF"), QStringLiteral("VR_DESC"), QStringLiteral("VR_BRUTO"),
    QStringLiteral("VR_DESPESA_PED"), QStringLiteral("VR_TOT_TRIB"),
    QStringLiteral("CPG_DESCRICAO"), QStringLiteral("TIPO_MOVTO"), QStringLiteral("VENDEDOR"),
    QStringLiteral("FILIAL"), QStringLiteral("VEICULO"), QStringLiteral("ITINERARIO"),
    QStringLiteral("VEI_MOD_PED"), QStringLiteral("DT_VECTO_1"), QStringLiteral("VR_PAR_1"),
    QStringLiteral("DT_VECTO_2"), QStringLiteral("VR_PAR_2"), QStringLiteral("DT_VECTO_3"),
    QStringLiteral("VR_PAR_3"),
    // Customer.
    QStringLiteral("CNPJ"), QStringLiteral("IE"), QStringLiteral("CONTATO"),
    QStringLiteral("NOME_FANTASIA"), QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("ENDERECO"),
    QStringLiteral("NUMERO"), QStringLiteral("BAIRRO"), QStringLiteral("CEP"),
    QStringLiteral("CIDADE"), QStringLiteral("UF"), QStringLiteral("TELEFONES"),
    QStringLiteral("FAX"), QStringLiteral("CELULAR"), QStringLiteral("SITE"),
    // Delivery address.
    QStringLiteral("ENDERECO_E"), QStringLiteral("NUMERO_E"), QStringLiteral("CEP_E"),
    QStringLiteral("BAIRRO_E"), QStringLiteral("COMPLEMENTO_E"), QStringLiteral("CIDADE_E"),
    QStringLiteral("UF_E"),
    // Branch.
    QStringLiteral("DIV_FONE"), QStringLiteral("DIV_END"), QStringLiteral("DIV_NUM"),
    QStringLiteral("DIV_BAIRRO"), QStringLiteral("DIV_TEL"),
    // Item.
    QStringLiteral("ITEM"), QStringLiteral("PRODUTO"), QStringLiteral("QTD"),
    QStringLiteral("UNID"), QStringLiteral("VR_UNIT"), QStringLiteral("VR_TOTAL"),
    QStringLiteral("PERC_ICMS"), QStringLiteral("PROCODBAR"), QStringLiteral("COD_AUX"),
    QStringLiteral("PE_QTD"), QStringLiteral("PE_UND"), QStringLiteral("RESTO_QTD"),
    QStringLiteral("RESTO_FATOR"), QStringLiteral("FATOR_QTD_PED"),
    QStringLiteral("FATOR_UNID_PED"), QStringLiteral("FATORUN"), QStringLiteral("PESO_BRUTO"),
    QStringLiteral("PESO_LIQ"), QStringLiteral("OBS_ITEM"), QStringLiteral("PERC_DIF_PRATIC_ORIG"),
    QStringLiteral("CLASSE_PROD")};

QVariant data(const QVariant &v)
{
    const QDate d = db::toDate(v);
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant multiplica(const QVariant &peso, double qtd)
{
    return peso.isNull() ? QVariant() : QVariant(ArredondaValor(peso.toDouble() * qtd, 3));
}

db::RowSet impressaoPedido(db::Database &db, int empresa, int filial, int pedido, int ordem)
{
    QSqlQuery h = db.exec(
        QStringLiteral(
            "SELECT P.COD_PED, P.NF, P.COD_DIV, P.DATA, P.DT_VECTO, P.DT_ENTREGA, P.COD_CLI,"
            " P.VR_PEDIDO, P.OBS, P.CXAPAL, P.VOLUME, P.GERAUTNF, P.VR_DESC, P.VR_DESPESA_PED,"
            " CP.DESCRICAO, P.TIPO_MOVTO, V.NOME, D.NOME_FANTASIA, VE.PLACA, IT.ITNDES,"
            " VE.MODELO, C.CNPJ, C.IE, C.CONTATO, C.NOME_FANTASIA, C.RAZAO_SOCIAL, C.ENDERECO,"
            " C.NUMERO, C.BAIRRO, C.CEP, CC.DESCRICAO, C.UF, C.TELEFONES, C.SITE, E.ENDERECO,"
            " E.NUMERO, E.CEP, E.BAIRRO, E.COMPLEMENTO, CE.DESCRICAO, E.UF, D.TELEFONES,"
            " D.ENDERECO, D.NUMERO, D.BAIRRO"
            " FROM PV_PEDIDO P"
            " LEFT JOIN TCPG CP ON CP.COD_EMP = P.COD_EMP AND CP.COD_PAGTO = P.COD_PAGTO"
            " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
            " LEFT JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV"
            " LEFT JOIN LG_VEICULO VE ON VE.COD_EMP = P.COD_EMP AND VE.COD_VEI = P.COD_VEI"
            " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
            " LEFT JOIN LG_ITINERARIO IT ON IT.COD_EMP = C.COD_EMP AND IT.ITNCOD = C.ITNCOD"
            " LEFT JOIN TCIDADES CC ON CC.COD_EMP = C.COD_EMP AND CC.COD_CID = C.CIDADE"
            " LEFT JOIN PV_PEDIDO_ENDERECO E ON E.COD_EMP = P.COD_EMP AND E.COD_PED = P.COD_PED"
            " LEFT JOIN TCIDADES CE ON CE.COD_EMP = E.COD_EMP AND CE.COD_CID = E.CIDADE"
            " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.COD_PED = ?"),
        {empresa, filial, pedido});
    db::RowSet out;
    out.columns = colunasImpressao;
    if (!h.next())
        return out;
    int c = 0;
    const auto next = [&h, &c] { return h.value(c++); };
    QVariantList cabecalho;
    cabecalho << next() << next() << next() << data(next()) << data(next()) << data(next())
              << next();
    const QVariant vrPedido = next();
    cabecalho << vrPedido;
    const QVariant st = db.scalar(QStringLiteral("SELECT SUM(VR_ICMS_ST) FROM PV_PED_ITEM_IMPOSTO"
                                                 " WHERE COD_EMP = ? AND COD_PED = ?"),
                                  {empresa, pedido});
    cabecalho << ArredondaValor(vrPedido.toDouble() + st.toDouble(), 2);
    cabecalho << next() << next() << next() << next(); // OBS, CXAPAL, VOLUME, GERAUTNF
    const QVariant vrDesc = next();
    cabecalho << vrDesc;
    const int posBruto = int(cabecalho.size());
    // VR_BRUTO later, VR_DESPESA_PED, and the taxes as the order entry totals them.
    cabecalho << QVariant() << next()
              << ArredondaValor(sales::TributosPedido(db, empresa, pedido), 2);
    for (int n = 0; n < 7; ++n)                      // CPG_DESCRICAO .. VEI_MOD_PED
        cabecalho << next();
    QSqlQuery parcelas = db.exec(QStringLiteral("SELECT DT_VENCTO FROM PV_PEDIDO_PARCELAS"
                                                " WHERE COD_EMP = ? AND COD_PED = ?"
                                                " ORDER BY PARCELA"),
                                 {empresa, pedido});
    for (int n = 0; n < 3; ++n)
        cabecalho << (parcelas.next() ? data(parcelas.value(0)) : QVariant()) << QVariant();
    // The customer's document as the clerk reads it, punctuated.
    cabecalho << MascaraCPFCNPJ(next().toString());
    for (int n = 1; n < 12; ++n) // IE .. TELEFONES
        cabecalho << next();
    cabecalho << QVariant() << QVariant() << next(); // FAX, CELULAR, SITE
    for (int n = 0; n < 7; ++n)                      // delivery address
        cabecalho << next();
    const QVariant fone = next();
    cabecalho << fone << next() << next() << next() << fone;

    struct Item {
        QVariantList valores;
        int item = 0;
        int setor = 0;
        int classe = 0;
        QString descricao;
    };
    std::vector<Item> itens;
    double bruto = 0.0;
    QSqlQuery i = db.exec(
        QStringLiteral(
            "SELECT I.ITEM, PR.DESCRICAO, I.QTD, I.UNID, I.VR_UNIT, I.VR_TOTAL, I.PERC_ICMS,"
            " PR.CODBARRAS, PR.COD_AUX, I.PE_QTD, I.PE_UND, I.FATOR_QTD, I.FATOR_UND, PR.FATORUN,"
            " PR.PESO_BRUTO, PR.PESO_LIQ, I.OBS, I.VR_VENDA_ORIG, PR.CLASSE, PR.COD_SET,"
            " PR.PE_QTD, PR.FATOR"
            " FROM PV_PED_ITEM I"
            " LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP"
            " AND PR.COD_PROD = ") +
            db.dialect().integerCode(QStringLiteral("I.COD_PROD")) +
            QStringLiteral(
                ""
                " WHERE I.COD_EMP = ? AND I.COD_PED = ? AND COALESCE(I.CANCELADO, 'N') <> 'S'"
                " ORDER BY I.ITEM"),
        {empresa, pedido});
    while (i.next()) {
        Item it;
        it.item = i.value(0).toInt();
        it.descricao = i.value(1).toString();
        it.classe = i.value(18).toInt();
        it.setor = i.value(19).toInt();
        const double qtd = i.value(2).toDouble();
        const double unit = i.value(4).toDouble();
        const double orig = i.value(17).toDouble();
        bruto += i.value(5).toDouble();
        it.valores = cabecalho;
        for (int n = 0; n < 9; ++n) // ITEM .. COD_AUX
            it.valores << i.value(n);
        const RestoEmbalagem resto =
            RestoDaQuantidade(qtd, i.value(20).toDouble(), i.value(21).toDouble());
        it.valores << i.value(9) << i.value(10) << resto.quantidade << double(resto.fatores);
        it.valores << i.value(11) << i.value(12) << i.value(13);
        it.valores << multiplica(i.value(14), qtd) << multiplica(i.value(15), qtd);
        it.valores << i.value(16);
        it.valores << (orig == 0.0 ? 0.0 : ArredondaValor((unit - orig) / orig * 100.0, 2));
        it.valores << i.value(18);
        itens.push_back(std::move(it));
    }
    const auto porDescricao = [](const Item &a, const Item &b) {
        return a.descricao.localeAwareCompare(b.descricao) < 0;
    };
    switch (ordem) {
    case 0:
        std::stable_sort(itens.begin(), itens.end(), [&](const Item &a, const Item &b) {
            return a.setor != b.setor ? a.setor < b.setor : porDescricao(a, b);
        });
        break;
    case 1:
        std::stable_sort(itens.begin(), itens.end(), [&](const Item &a, const Item &b) {
            return a.classe != b.classe ? a.classe < b.classe : porDescricao(a, b);
        });
        break;
    case 3:
        std::stable_sort(itens.begin(), itens.end(), porDescricao);
        break;
    default: // 2: as keyed
        break;
    }
    for (Item &it : itens) {
        it.valores[posBruto] = ArredondaValor(bruto, 2);
        out.rows << it.valores;
    }
    return out;
}

// --- Built-in designs.

report::Font fonte(double tamanho, bool negrito = false)
{
    report::Font f;
    f.pointSize = tamanho;
    f.bold = negrito;
    return f;
}

const QString mascaraQtd = QStringLiteral("#,0.000;-#,0.000");
const QString mascaraValor = QStringLiteral("#,0.00;-#,0.00");

report::BandReport desenhoPedido(bool meiaPagina)
{
    using report::Align;
    report::PageSetup pagina = report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const report::Font rotulo = fonte(7, true);
    const report::Font valor = fonte(8);
    const double largura = pagina.contentWidthMm();
    // A label and its value on one line.
    const auto par = [&](report::Band &b, double x, double y, const QString &texto, double xv,
                         double wv, const QString &campo) {
        b.text(x, y, texto, rotulo);
        b.field(xv, y, wv, campo, QString(), Align::Left, valor);
    };

    report::Band &cab = r.pageHeader();
    cab.height(66);
    cab.text(0, 0, QStringLiteral("Pedido de Venda"), fonte(13, true));
    cab.field(50, 1.5, 45, QStringLiteral("DIV_FONE"), QString(), Align::Left, valor);
    par(cab, 100, 1.5, QStringLiteral("Pedido :"), 114, 25, QStringLiteral("COD_PED"));
    cab.text(160, 1.5, QStringLiteral("Página :"), rotulo);
    cab.pageNumber(173, 1.5, largura - 173,
                   meiaPagina ? QStringLiteral("%1 de %2") : QStringLiteral("%1"), Align::Left,
                   valor);
    par(cab, 0, 7, QStringLiteral("Emissão :"), 16, 30, QStringLiteral("DATA"));
    par(cab, 50, 7, QStringLiteral("Entrega :"), 64, 30, QStringLiteral("DT_ENTREGA"));
    par(cab, 100, 7, QStringLiteral("Impressão:"), 116, 50, QStringLiteral("IMPRESSAO"));
    par(cab, 0, 12, QStringLiteral("Cond.Pagto :"), 20, 75, QStringLiteral("CPG_DESCRICAO"));
    par(cab, 100, 12, QStringLiteral("Vencimento :"), 120, 30, QStringLiteral("DT_VECTO"));
    cab.line(0, 16.5, largura, 16.5);
    par(cab, 0, 18, QStringLiteral("RAZÃO SOCIAL"), 25, 105, QStringLiteral("RAZAO_SOCIAL"));
    par(cab, 135, 18, QStringLiteral("CNPJ/CPF"), 152, largura - 152, QStringLiteral("CNPJ"));
    par(cab, 0, 23, QStringLiteral("NOME FANTASIA"), 25, 105, QStringLiteral("NOME_FANTASIA"));
    par(cab, 135, 23, QStringLiteral("CONTATO"), 152, largura - 152, QStringLiteral("CONTATO"));
    par(cab, 0, 28, QStringLiteral("ENDERECO"), 25, 80, QStringLiteral("ENDERECO"));
    par(cab, 107, 28, QStringLiteral("N."), 112, 20, QStringLiteral("NUMERO"));
    cab.field(135, 28, largura - 135, QStringLiteral("BAIRRO"), QString(), Align::Left, valor);
    par(cab, 0, 33, QStringLiteral("CIDADE :"), 25, 80, QStringLiteral("CIDADE"));
    par(cab, 107, 33, QStringLiteral("UF :"), 114, 15, QStringLiteral("UF"));
    par(cab, 135, 33, QStringLiteral("FONES"), 152, largura - 152, QStringLiteral("TELEFONES"));
    par(cab, 0, 38, QStringLiteral("END. ENTREGA"), 25, 80, QStringLiteral("ENDERECO_E"));
    par(cab, 107, 38, QStringLiteral("N."), 112, 20, QStringLiteral("NUMERO_E"));
    cab.field(135, 38, largura - 135, QStringLiteral("BAIRRO_E"), QString(), Align::Left, valor);
    par(cab, 0, 43, QStringLiteral("CIDADE :"), 25, 80, QStringLiteral("CIDADE_E"));
    par(cab, 107, 43, QStringLiteral("UF :"), 114, 15, QStringLiteral("UF_E"));
    par(cab, 0, 48, QStringLiteral("VENDEDOR :"), 25, 80, QStringLiteral("VENDEDOR"));
    par(cab, 107, 48, QStringLiteral("Cxa/Pal :"), 121, 30, QStringLiteral("CXAPAL"));
    par(cab, 155, 48, QStringLiteral("Ger.Aut.NF :"), 173, largura - 173,
        QStringLiteral("GERAUTNF"));
    par(cab, 0, 53, QStringLiteral("OBS."), 25, largura - 25, QStringLiteral("OBS"));
    cab.line(0, 58.5, largura, 58.5);
    cab.text(0, 60, QStringLiteral("DESCRIÇÃO"), rotulo);
    cab.text(88, 60, QStringLiteral("QTDADE"), rotulo, Align::Right, 22);
    cab.text(112, 60, QStringLiteral("UND"), rotulo);
    cab.text(122, 60, QStringLiteral("VR.UNIT"), rotulo, Align::Right, 20);
    cab.text(144, 60, QStringLiteral("VR.TOTAL"), rotulo, Align::Right, 20);
    cab.text(166, 60, QStringLiteral("PE QTD."), rotulo, Align::Right, 14);
    cab.text(183, 60, QStringLiteral("PE UND"), rotulo);
    cab.line(0, 64.5, largura, 64.5);

    r.detail()
        .height(4.5)
        .field(0, 0, 86, QStringLiteral("PRODUTO"), QString(), Align::Left, valor)
        .field(88, 0, 22, QStringLiteral("QTD"), mascaraQtd, Align::Right, valor)
        .field(112, 0, 9, QStringLiteral("UNID"), QString(), Align::Left, valor)
        .field(122, 0, 20, QStringLiteral("VR_UNIT"), mascaraValor, Align::Right, valor)
        .field(144, 0, 20, QStringLiteral("VR_TOTAL"), mascaraValor, Align::Right, valor)
        .field(166, 0, 14, QStringLiteral("PE_QTD"), QString(), Align::Right, valor)
        .field(183, 0, largura - 183, QStringLiteral("PE_UND"), QString(), Align::Left, valor);

    // Totals close each order.
    r.setGroup(QStringLiteral("COD_PED"));
    report::Band &tot = r.groupFooter();
    tot.height(22);
    tot.line(0, 1, largura, 1);
    tot.text(110, 3, QStringLiteral("Valor Total :"), rotulo);
    tot.sum(144, 3, 20, QStringLiteral("VR_TOTAL"), mascaraValor, valor);
    tot.text(110, 8, QStringLiteral("Desconto :"), rotulo);
    tot.field(144, 8, 20, QStringLiteral("VR_DESC"), mascaraValor, Align::Right, valor);
    tot.text(110, 13, QStringLiteral("Valor Líquido :"), rotulo);
    tot.field(144, 13, 20, QStringLiteral("VR_PEDIDO"), mascaraValor, Align::Right, fonte(8, true));
    tot.line(0, 15, 80, 15);
    tot.text(0, 16, QStringLiteral("ASSINATURA DO CLIENTE"), rotulo, Align::Center, 80);
    return r;
}

} // namespace

RestoEmbalagem RestoDaQuantidade(double qtd, double tamanhoPacote, double tamanhoFator)
{
    // In thousandths, the quantities' scale, so the remainders come out exact.
    const auto milesimos = [](double v) { return std::llround(v * 1000.0); };
    const qint64 q = milesimos(qtd);
    const qint64 pacote = milesimos(tamanhoPacote);
    const qint64 fator = milesimos(tamanhoFator);
    RestoEmbalagem r;
    qint64 sobra = q;
    if (pacote > 0) {
        r.pacotes = sobra / pacote;
        sobra %= pacote;
    }
    if (fator > 0) {
        r.fatores = sobra / fator;
        sobra %= fator;
    }
    r.quantidade = double(sobra) / 1000.0;
    return r;
}

db::RowSet PRC_ERP_CONSINF_IMPRESSAO_PEDIDO_21(db::Database &db,
                                               const PRC_ERP_CONSINF_IMPRESSAO_PEDIDO_21_Args &args)
{
    return impressaoPedido(db, args.PCOD_EMP, args.PCOD_DIV, args.PCOD_PED, args.PORDEM);
}

Recusa VerificaFilialLayoutPedido(db::Database &db, int empresa, int filial, int codigo)
{
    if (filial <= 0)
        return recusa(QStringLiteral("Informe a filial!"), "COD_DIV");
    const QVariant outro = db.scalar(QStringLiteral("SELECT COUNT(*) FROM VD_LAYOUTS_PEDIDOS"
                                                    " WHERE COD_EMP = ? AND COD_DIV = ?"
                                                    " AND COD_LAYOUT <> ?"),
                                     {empresa, filial, codigo});
    if (outro.toInt() > 0)
        return recusa(QStringLiteral("Já existe um layout criado para esta filial!"), "COD_DIV",
                      "E");
    return {};
}

Recusa VerificaLayoutPedido(db::Database &db, int empresa, int filial, int codigo,
                            const QString &nome)
{
    if (filial <= 0)
        return recusa(QStringLiteral("Informe a filial!"), "COD_DIV");
    if (nome.trimmed().isEmpty())
        return recusa(QStringLiteral("Informe o nome do layout!"), "NOME_LAYOUT");
    return VerificaFilialLayoutPedido(db, empresa, filial, codigo);
}

void CarimbaLayoutPedido(db::Database &db, db::Dataset &layout, bool inserindo,
                         const QString &apelido)
{
    const QDateTime agora = db.serverDateTime();
    if (inserindo) {
        layout.FieldByName(QStringLiteral("COD_LAYOUT"))
            .SetValue(app::ProximoCodigo(db, QStringLiteral("COD_LAYOUT"), TabelaLayoutsPedidos));
        layout.FieldByName(QStringLiteral("USUARIO_CAD")).SetValue(apelido);
        layout.FieldByName(QStringLiteral("DATA_CAD")).SetValue(agora);
    } else {
        layout.FieldByName(QStringLiteral("USUARIO_ALT")).SetValue(apelido);
        layout.FieldByName(QStringLiteral("DATA_ALT")).SetValue(agora);
    }
}

QVariantMap ValoresCopiaLayout(const QVariantMap &origem)
{
    QVariantMap copia;
    static const QStringList limpas = {QStringLiteral("COD_LAYOUT"),  QStringLiteral("COD_DIV"),
                                       QStringLiteral("NOME_LAYOUT"), QStringLiteral("USUARIO_CAD"),
                                       QStringLiteral("DATA_CAD"),    QStringLiteral("USUARIO_ALT"),
                                       QStringLiteral("DATA_ALT")};
    for (auto it = origem.begin(); it != origem.end(); ++it)
        if (!limpas.contains(it.key().toUpper()))
            copia.insert(it.key().toUpper(), it.value());
    copia.insert(QStringLiteral("COD_LAYOUT"), 0);
    copia.insert(
        QStringLiteral("NOME_LAYOUT"),
        QStringLiteral("CÓPIA DE FILIAL ") + origem.value(QStringLiteral("COD_DIV")).toString() +
            QStringLiteral(" LAYOUT ") + origem.value(QStringLiteral("COD_LAYOUT")).toString());
    return copia;
}

QString ModeloLayoutPedido(db::Database &db, int empresa, int codigo)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT TEMPLATE FROM VD_LAYOUTS_PEDIDOS"
                                                " WHERE COD_EMP = ? AND COD_LAYOUT = ?"),
                                 {empresa, codigo});
    return v.isNull() ? QString() : QString::fromUtf8(v.toByteArray());
}

void GravaModeloLayoutPedido(db::Database &db, int empresa, int codigo, const QString &texto)
{
    db.exec(QStringLiteral("UPDATE VD_LAYOUTS_PEDIDOS SET TEMPLATE = ?"
                           " WHERE COD_EMP = ? AND COD_LAYOUT = ?"),
            {texto.toUtf8(), empresa, codigo});
}

void CopiaModeloLayoutPedido(db::Database &db, int empresa, int origem, int codigo)
{
    db.exec(QStringLiteral("UPDATE VD_LAYOUTS_PEDIDOS SET TEMPLATE = (SELECT O.TEMPLATE"
                           " FROM VD_LAYOUTS_PEDIDOS O WHERE O.COD_EMP = ?"
                           " AND O.COD_LAYOUT = ?) WHERE COD_EMP = ? AND COD_LAYOUT = ?"),
            {empresa, origem, empresa, codigo});
}

void SalvaDesignLayoutPedido(db::Database &db, int empresa, int usuario, const QString &sistema,
                             int menu, int item, int codigo, const QString &texto)
{
    db::Transaction tx(db);
    app::exigeDireito(db, empresa, usuario, sistema, menu, item, app::Direito::Alterar);
    GravaModeloLayoutPedido(db, empresa, codigo, texto);
    tx.commit();
}

PedidoAmostra PedidoAmostraLayout(db::Database &db, int empresa)
{
    // Only the current company's orders (the sample must not show another company's data).
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_EMP, COD_DIV, COD_PED, NF FROM PV_PEDIDO"
                                         " WHERE COD_EMP = ? AND SITUACAO = 'F'"
                                         " AND COALESCE(NUMVENPDV, '') = ''"
                                         " ORDER BY DATA DESC, COD_PED DESC LIMIT 1"),
                          {empresa});
    PedidoAmostra a;
    if (!q.next())
        return a;
    a.existe = true;
    a.empresa = q.value(0).toInt();
    a.filial = q.value(1).toInt();
    a.pedido = q.value(2).toInt();
    a.tipoDocumento = q.value(3).toInt() <= 0 ? QStringLiteral("PD") : QStringLiteral("NF");
    return a;
}

int OrdemItensImpressao(db::Database &db)
{
    return sales::ParametrosVenda::le(db).TIPO_ORD_IMPITPEDVEN.value_or(0);
}

db::RowSet DadosImpressaoPedido(db::Database &db, int empresa, int filial, int pedido, int ordem,
                                const QString &tipoDocumento, const QString &impDevolucao)
{
    return PRC_ERP_CONSINF_IMPRESSAO_PEDIDO_21(db, {.PCOD_EMP = empresa,
                                                    .PCOD_DIV = filial,
                                                    .PCOD_PED = pedido,
                                                    .PORDEM = ordem,
                                                    .PTIPO_DOC = tipoDocumento,
                                                    .PIMP_DEVOL_VINC = impDevolucao});
}

report::ReportTemplate ModeloPadraoPedido(bool meiaPagina)
{
    report::ReportTemplate t = report::ReportTemplate::fromReport(desenhoPedido(meiaPagina));
    if (meiaPagina)
        t.copiesPerSheet = 2;
    return t;
}

QString TituloDesignerLayout(bool meiaPagina)
{
    return meiaPagina ? QStringLiteral(":: Tarvo :: Layout de Pedidos - Designer Meia Página")
                      : QStringLiteral(":: Tarvo :: Layout de Pedidos - Designer");
}

std::vector<report::Row> LinhasImpressaoPedido(const db::RowSet &dados, const QDateTime &impressao)
{
    std::vector<report::Row> linhas;
    for (const QVariantList &valores : dados.rows) {
        report::Row row;
        for (qsizetype c = 0; c < dados.columns.size(); ++c)
            row.insert(dados.columns.at(c), valores.value(c));
        row.insert(QStringLiteral("IMPRESSAO"), impressao);
        linhas.push_back(std::move(row));
    }
    return linhas;
}

report::Document ImprimePedidoComLayout(const report::ReportTemplate &modelo,
                                        const db::RowSet &dados, const QDateTime &impressao)
{
    return report::runTemplate(modelo, LinhasImpressaoPedido(dados, impressao));
}

QList<ParametroLayout> ParametrosLayoutPedido(db::Database &db)
{
    const sales::ParametrosVenda v = sales::ParametrosVenda::le(db);
    const auto numero = [](const std::optional<int> &n) {
        return n ? QString::number(*n) : QString();
    };
    const QString mascara = v.IMP_MSK_QTD;
    const QString finalizacao = v.IMPPEDVENFIN;
    const QString ordem = numero(v.TIPO_ORD_IMPITPEDVEN);
    QString textoOrdem;
    if (ordem == QLatin1String("0"))
        textoOrdem = QStringLiteral("Setor Estoque + Descrição");
    else if (ordem == QLatin1String("1"))
        textoOrdem = QStringLiteral("Classe + Descrição");
    else if (ordem == QLatin1String("2"))
        textoOrdem = QStringLiteral("Ordem de Cadastro (Seq)");
    else if (ordem == QLatin1String("3"))
        textoOrdem = QStringLiteral("Descrição");
    return {
        {QStringLiteral("92. Imprime Máscara na QTD. do Pedido de Venda......................"),
         mascara == QLatin1String("S")   ? QStringLiteral("Sim (definir no layout)")
         : mascara == QLatin1String("N") ? QStringLiteral("Não (definir no layout)")
                                         : QStringLiteral("Padrão (definir no layout)")},
        {QStringLiteral(
             "94. Imprime Pedido após a finalização..........................................."),
         finalizacao == QLatin1String("S")   ? QStringLiteral("Sim")
         : finalizacao == QLatin1String("N") ? QStringLiteral("Não")
                                             : QStringLiteral("Apenas s/ Lote de Digitação")},
        {QStringLiteral(
             "95. Impressão Gráfica - Qtd de Vias..............................................."),
         numero(v.QTDVIASIMPGRAFPED)},
        {QStringLiteral("100. Tipo de ordenação de imp. dos itens do pedido de venda......."),
         textoOrdem},
        {QStringLiteral(
             "104. Considera Valor ST no pedido de venda.................................."),
         v.CALC_ST_PEDIDO_VENDA == QLatin1String("S") ? QStringLiteral("Sim (definir no layout)")
                                                      : QStringLiteral("Não (definir no layout)")},
    };
}

} // namespace tarvo::commercial
