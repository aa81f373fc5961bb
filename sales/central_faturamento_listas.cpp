#include "sales/central_faturamento_listas.h"

#include "sales/central_faturamento_pesquisa.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

using db::FieldType;

struct CentralCampoLista {
    const char *nome;
    FieldType tipo;
    int tamanho = 0;
    int escala = -1;
};

void CentralCriaLista(db::Dataset &cds, std::initializer_list<CentralCampoLista> campos)
{
    if (cds.FieldCount() == 0 && cds.FieldDefs().isEmpty()) {
        for (const CentralCampoLista &c : campos)
            cds.addFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho, false, c.escala);
    }
    if (cds.Active())
        cds.EmptyDataSet();
    else
        cds.CreateDataSet();
}

constexpr FieldType kCentralTexto = FieldType::String;
constexpr FieldType kCentralInteiro = FieldType::Integer;
constexpr FieldType kCentralReal = FieldType::Float;
constexpr FieldType kCentralDecimal = FieldType::Numeric;
constexpr FieldType kCentralDataHora = FieldType::DateTime;

QString CentralTexto(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

void CriaListaPedidosCentral(db::Dataset &cdsPedidos)
{
    CentralCriaLista(cdsPedidos, {
        {"SELECIONA", kCentralTexto, 1},
        {"EXPAND", kCentralInteiro},
        {"COD_EMP", kCentralInteiro},
        {"COD_DIV", kCentralInteiro},
        {"COD_PED", kCentralInteiro},
        {"COD_CLI", kCentralInteiro},
        {"NOME_FANTASIA", kCentralTexto, 50},
        {"DATA", kCentralDataHora},
        {"DT_ENTREGA", kCentralDataHora},
        {"SITUACAO", kCentralTexto, 1},
        {"SITUACAO_DESC", kCentralTexto, 15},
        {"COD_VEND", kCentralInteiro},
        {"VENDEDOR", kCentralTexto, 100},
        {"BAIRRO", kCentralTexto, 40},
        {"COD_CID", kCentralInteiro},
        {"CIDADE", kCentralTexto, 100},
        {"TIPO_MOVTO", kCentralInteiro},
        {"APELIDO_TIPO_MOVTO", kCentralTexto, 50},
        {"COD_LOTE", kCentralInteiro},
        {"ITINERARIO", kCentralTexto, 50},
        {"DT_LOTE", kCentralDataHora},
        {"DT_LOTE_EXIB", kCentralTexto, 10},
        {"VR_PEDIDO", kCentralReal},
        {"VR_COMISSAO", kCentralReal},
        {"VR_CUSTO", kCentralReal},
        {"VR_DESC", kCentralReal},
        {"VLR_FRETE", kCentralReal},
        {"VR_DESPESA_PED", kCentralReal},
        {"PERC_DESC_TOTAL", kCentralReal},
        {"TIPO_PERC_DESC_TOTAL", kCentralInteiro},
        {"COD_PAGTO", kCentralInteiro},
        {"SEGUNDA", kCentralTexto, 1},
        {"TERCA", kCentralTexto, 1},
        {"QUARTA", kCentralTexto, 1},
        {"QUINTA", kCentralTexto, 1},
        {"SEXTA", kCentralTexto, 1},
        {"SABADO", kCentralTexto, 1},
        {"DOMINGO", kCentralTexto, 1},
        {"HAB_VERBACOMERCIAL", kCentralTexto, 1},
        {"VLR_LIM_NEG_VB", kCentralReal},
        {"CLI_ATIVO", kCentralTexto, 1},
        {"CLI_FLAG", kCentralTexto, 1},
        {"PED_BLOQUEADO_TPMOVTO", kCentralTexto, 1},
        {"JUSTIF_DESBLOQ_TPMOVTO", kCentralTexto, 100},
        {"VAL_INATIVIDADE", kCentralTexto, 1},
        {"VAL_REGRA_CREDITO", kCentralTexto, 1},
        {"VAL_TIPO_MOVTO", kCentralTexto, 1},
        {"VAL_DT_ENTREGA", kCentralTexto, 1},
        {"VAL_ITINERARIO_DT_ENTREGA", kCentralTexto, 1},
        {"VAL_VERBA_COMERCIAL", kCentralTexto, 1},
        {"VAL_VLR_MINIMO", kCentralTexto, 1},
        {"VAL_ESTOQUE", kCentralTexto, 1},
        {"VAL_QTD_PED_BONIF", kCentralTexto, 1},
        {"VAL_SEP_AUT_QTD_SOLIC_FAT", kCentralTexto, 1},
        {"HAB_DESBQ_FINANCEIRO", kCentralTexto, 1},
        {"HAB_DESBQ_REGRAS_COMERCIAIS", kCentralTexto, 1},
        {"HAB_DESBQ_SALDO_ESTOQUE", kCentralTexto, 1},
        {"VALIDACAO_FINANCEIRO", kCentralTexto, 250},
        {"VALIDACAO_REGRAS_COMERCIAIS", kCentralTexto, 250},
        {"VALIDACAO_SALDO_ESTOQUE", kCentralTexto, 250},
        {"VALIDACAO_PEDIDO_COMPLEMENTAR", kCentralTexto, 250},
        {"VALIDACAO_PEDIDO", kCentralTexto, 250},
        {"RETORNO_FINALIZACAO", kCentralTexto, 300},
        {"ORDEM", kCentralInteiro},
        {"CXA_PAL", kCentralTexto, 250},
        {"STATUS_PED", kCentralTexto, 1},
        {"USUARIO", kCentralTexto, 20},
        {"ID_PDA", kCentralTexto, 5},
        {"GERAUTNF", kCentralTexto, 1},
        {"VOLUME", kCentralTexto, 10},
        {"FLAG", kCentralTexto, 1},
        {"DT_VECTO", kCentralDataHora},
        {"PESO_BRUTO_TOT", kCentralDecimal, 0, 3},
        {"PESO_LIQ_TOT", kCentralDecimal, 0, 3},
    });
}

void CriaListaItensCentral(db::Dataset &cdsItens)
{
    // Quantities keep the scale of the order items; prices and rates are plain numbers.
    CentralCriaLista(cdsItens, {
        {"COD_EMP", kCentralInteiro},
        {"COD_PED", kCentralInteiro},
        {"ITEM", kCentralInteiro},
        {"COD_PROD", kCentralTexto, 25},
        {"COD_PROD_EXIB", kCentralTexto, 30},
        {"DESCRICAO", kCentralTexto, 60},
        {"UNID", kCentralTexto, 5},
        {"QTD", kCentralDecimal, 0, 3},
        {"QTD_SOLIC", kCentralDecimal, 0, 3},
        {"QTDCONF_FAT", kCentralDecimal, 0, 3},
        {"PE_QTD", kCentralDecimal, 0, 2},
        {"PE_UNID", kCentralTexto, 5},
        {"FATOR", kCentralDecimal, 0, 2},
        {"FATORUN", kCentralTexto, 5},
        {"FAT_OBRGMULTUNDSAUX", kCentralTexto, 1},
        {"PE_QTD_PED", kCentralDecimal, 0, 2},
        {"FATOR_QTD_PED", kCentralDecimal, 0, 2},
        {"IT_PED_VOL", kCentralDecimal, 0, 2},
        {"REGRA_APLICACAO", kCentralInteiro},
        {"INC_ICM", kCentralTexto, 1},
        {"CANCELADO", kCentralTexto, 1},
        {"CANCELADO_DESC", kCentralTexto, 3},
        {"MOTIVO_DIVERGENCIA", kCentralTexto, 80},
        {"COD_LSTPRC", kCentralTexto, 10},
        {"VR_VENDA_ORIG", kCentralReal},
        {"VR_UNIT", kCentralReal},
        {"VR_TOTAL", kCentralReal},
        {"VR_CUSTO", kCentralReal},
        {"VR_COMPRA", kCentralReal},
        {"DESCONTO", kCentralReal},
        {"PERC_DESCONTO_INTDUAL", kCentralReal},
        {"COMISSAO", kCentralReal},
        {"COMISSAODIFVDRPRD", kCentralReal},
        {"COMISSAODIFVDRDESC", kCentralReal},
        {"PERC_TOLERANCIA_FC", kCentralReal},
        {"COD_FIL_EST_FISICO", kCentralInteiro},
        {"OBG_LOTE_VALIDADE_MANUAL", kCentralTexto, 1},
        {"COD_SET_SEP", kCentralTexto, 1},
        {"VALIDACAO_REGRAS_COMERCIAIS", kCentralTexto, 250},
        {"VALIDACAO_SALDO_ESTOQUE", kCentralTexto, 250},
        {"VALIDACAO_PEDIDO_COMPLEMENTAR", kCentralTexto, 250},
        {"VALIDACAO_PEDIDO", kCentralTexto, 250},
        {"QTD_PEDIDO_COMP", kCentralReal},
        {"QTD_PEDIDO", kCentralReal},
    });
}

void CriaListaLoteValidadeCentral(db::Dataset &cdsLoteValidade)
{
    CentralCriaLista(cdsLoteValidade, {
        {"COD_EMP", kCentralInteiro},
        {"COD_PED", kCentralInteiro},
        {"ITEM", kCentralInteiro},
        {"NUM_LOTE", kCentralTexto, 30},
        {"QTD", kCentralDecimal, 0, 3},
    });
}

void CriaListaItensEstoqueCentral(db::Dataset &cdsItensEstoque)
{
    CentralCriaLista(cdsItensEstoque, {
        {"COD_EMP", kCentralInteiro},
        {"COD_DIV", kCentralInteiro},
        {"COD_PROD", kCentralTexto, 25},
        {"ESTOQUE", kCentralDecimal, 0, 3},
    });
}

void CriaListaItensEmpenhoCentral(db::Dataset &cdsItensEmpenho)
{
    CentralCriaLista(cdsItensEmpenho, {
        {"COD_EMP", kCentralInteiro},
        {"COD_DIV", kCentralInteiro},
        {"COD_PROD", kCentralTexto, 25},
        {"QTD", kCentralDecimal, 0, 3},
    });
}

QList<CondicaoFiltroCentral> CondicoesPaginaCentral(PaginaCentralFaturamento pagina, int indice)
{
    using P = PaginaCentralFaturamento;
    const auto ok = [](const char *campo) {
        return CondicaoFiltroCentral{QString::fromLatin1(campo), true, CentralTexto("OK")};
    };
    QList<CondicaoFiltroCentral> c;
    if (pagina == P::Selecao)
        return c;
    c << CondicaoFiltroCentral{CentralTexto("SELECIONA"), true, CentralTexto("S")};
    const char *resultado = nullptr;
    switch (pagina) {
    case P::Selecao:
    case P::DataEntrega:
        break;
    case P::Financeiro:
        resultado = "VALIDACAO_FINANCEIRO";
        break;
    case P::RegrasComerciais:
        c << ok("VALIDACAO_FINANCEIRO");
        resultado = "VALIDACAO_REGRAS_COMERCIAIS";
        break;
    case P::Estoque:
        c << ok("VALIDACAO_FINANCEIRO") << ok("VALIDACAO_REGRAS_COMERCIAIS");
        resultado = "VALIDACAO_SALDO_ESTOQUE";
        break;
    case P::PedidoComplementar:
        c << ok("VALIDACAO_FINANCEIRO") << ok("VALIDACAO_REGRAS_COMERCIAIS")
          << ok("VALIDACAO_SALDO_ESTOQUE")
          << CondicaoFiltroCentral{CentralTexto("VALIDACAO_PEDIDO_COMPLEMENTAR"), true,
                                   CentralTexto("NECESSÁRIO GERAÇÃO PEDIDO COMPLEMENTAR")};
        break;
    case P::Finalizar:
        c << ok("VALIDACAO_FINANCEIRO") << ok("VALIDACAO_REGRAS_COMERCIAIS")
          << ok("VALIDACAO_SALDO_ESTOQUE");
        break;
    }
    if (resultado && indice == kFiltroCentralBloqueados)
        c << CondicaoFiltroCentral{QString::fromLatin1(resultado), false, CentralTexto("OK")};
    else if (resultado && indice == kFiltroCentralValidados)
        c << ok(resultado);
    return c;
}

QList<CondicaoFiltroCentral> CondicoesLiberacaoPaginaCentral(PaginaCentralFaturamento pagina)
{
    using P = PaginaCentralFaturamento;
    const auto campo = [](const char *nome, bool igual, const char *valor) {
        return CondicaoFiltroCentral{QString::fromLatin1(nome), igual, QString::fromLatin1(valor)};
    };
    const CondicaoFiltroCentral selecionado = campo("SELECIONA", true, "S");
    switch (pagina) {
    case P::DataEntrega:
        return {campo("SELECIONA", true, "N")};
    case P::RegrasComerciais:
        return {selecionado, campo("VALIDACAO_FINANCEIRO", false, "OK"),
                campo("VALIDACAO_REGRAS_COMERCIAIS", true, ""),
                campo("VALIDACAO_SALDO_ESTOQUE", true, "")};
    case P::Estoque:
        return {selecionado, campo("VALIDACAO_FINANCEIRO", true, "OK"),
                campo("VALIDACAO_REGRAS_COMERCIAIS", false, "OK"),
                campo("VALIDACAO_SALDO_ESTOQUE", true, "")};
    case P::Finalizar:
        return {selecionado, campo("VALIDACAO_FINANCEIRO", true, "OK"),
                campo("VALIDACAO_REGRAS_COMERCIAIS", true, "OK"),
                campo("VALIDACAO_SALDO_ESTOQUE", false, "OK")};
    default:
        return {};
    }
}

void AplicaFiltroCentral(db::Dataset &lista, const QList<CondicaoFiltroCentral> &condicoes)
{
    if (!lista.Active())
        return;
    // The conditions are kept in the handler: a list reads them again at each refilter.
    QList<std::pair<db::Field *, CondicaoFiltroCentral>> campos;
    for (const CondicaoFiltroCentral &c : condicoes)
        campos.append({&lista.FieldByName(c.campo), c});
    lista.DisableControls();
    lista.SetFiltered(false);
    lista.SetFilter(QString());
    lista.OnFilterRecord = [campos](db::Dataset &) {
        for (const auto &[campo, c] : campos) {
            const bool igual = campo->AsString().trimmed() == c.valor;
            if (igual != c.igual)
                return false;
        }
        return true;
    };
    lista.SetFiltered(!condicoes.isEmpty());
    lista.First();
    lista.EnableControls();
}

QString FiltroPaginaCentral(PaginaCentralFaturamento pagina, int indice)
{
    QStringList texto;
    for (const CondicaoFiltroCentral &c : CondicoesPaginaCentral(pagina, indice))
        texto << c.campo + (c.igual ? CentralTexto(" = '") : CentralTexto(" <> '")) + c.valor +
                     CentralTexto("'");
    return texto.join(CentralTexto(" AND "));
}

QString TextoTotalPedidosCentral(int total)
{
    if (total == 1)
        return CentralTexto("Total de 1 pedido");
    return CentralTexto("Total de ") + QString::number(total) + CentralTexto(" pedidos");
}

CentralFaturamento::CentralFaturamento(db::Database &db, int empresa,
                                       db::TRyApplicationContextUserData usuario, DonoTrava dono)
    : cdsPedidos(&db, db::Dataset::Kind::Client),
      cdsItens(&db, db::Dataset::Kind::Client),
      cdsLoteValidade(&db, db::Dataset::Kind::Client),
      cdsItensEstoque(&db, db::Dataset::Kind::Client),
      cdsItensEmpenho(&db, db::Dataset::Kind::Client),
      db_(db),
      empresa_(empresa),
      usuario_(std::move(usuario)),
      dono_(std::move(dono))
{
    cdsPedidos.setName(CentralTexto("cdsPedidos"));
    cdsItens.setName(CentralTexto("cdsItens"));
    cdsLoteValidade.setName(CentralTexto("cdsLoteValidade"));
    cdsItensEstoque.setName(CentralTexto("cdsItensEstoque"));
    cdsItensEmpenho.setName(CentralTexto("cdsItensEmpenho"));
    cdsPedidos.SetIndexFieldNames(CentralTexto("ORDEM"));
    cdsItens.SetMasterSource(&cdsPedidos, CentralTexto("COD_EMP;COD_PED"));
    cdsLoteValidade.SetMasterSource(&cdsItens, CentralTexto("COD_EMP;COD_PED;ITEM"));
}

CentralFaturamento::~CentralFaturamento()
{
    // Details first: they follow the lists above them.
    cdsLoteValidade.SetMasterSource(nullptr, QString());
    cdsItens.SetMasterSource(nullptr, QString());
}

void CentralFaturamento::CriaListas()
{
    CriaListaPedidosCentral(cdsPedidos);
    CriaListaItensCentral(cdsItens);
    CriaListaLoteValidadeCentral(cdsLoteValidade);
    CriaListaItensEstoqueCentral(cdsItensEstoque);
    CriaListaItensEmpenhoCentral(cdsItensEmpenho);
}

void CentralFaturamento::ExibeAguarde(bool, const QString &) {}

bool CentralFaturamento::Progresso(PaginaCentralFaturamento, int, int)
{
    return true;
}

void CentralFaturamento::FiltraPedidosPagina(PaginaCentralFaturamento pagina, int indice)
{
    AplicaFiltroCentral(cdsPedidos, CondicoesPaginaCentral(pagina, indice));
}

bool CentralFaturamento::CarregaItensPedido(int empresa, int pedido, QString &erro)
{
    return CarregaItensPedidosCentral(*this, empresa, {pedido}, erro);
}

QList<int> CentralFaturamento::pedidosDaVisao(bool todos)
{
    QList<int> pedidos;
    if (!cdsPedidos.Active() || cdsPedidos.IsEmpty())
        return pedidos;
    if (!todos) {
        pedidos.append(cdsPedidos.FieldByName(CentralTexto("COD_PED")).AsInteger());
        return pedidos;
    }
    const db::Bookmark marca = cdsPedidos.GetBookmark();
    cdsPedidos.DisableControls();
    for (cdsPedidos.First(); !cdsPedidos.Eof(); cdsPedidos.Next())
        pedidos.append(cdsPedidos.FieldByName(CentralTexto("COD_PED")).AsInteger());
    if (cdsPedidos.BookmarkValid(marca))
        cdsPedidos.GotoBookmark(marca);
    cdsPedidos.EnableControls();
    return pedidos;
}

bool CentralFaturamento::LiberaPedidos(bool todos)
{
    if (!cdsPedidos.Active())
        return true;
    const QList<int> pedidos = pedidosDaVisao(todos);
    if (pedidos.isEmpty())
        return true;
    QString marcas;
    QVariantList valores{empresa_, dono_.codUsuario, dono_.estacao.left(60)};
    for (int pedido : pedidos) {
        marcas += marcas.isEmpty() ? CentralTexto("?") : CentralTexto(", ?");
        valores.append(pedido);
    }
    try {
        // Only this centre's own hold goes back: an order another desk took meanwhile stays.
        db_.exec(CentralTexto("UPDATE PV_PEDIDO SET STATUS_PED = 'D', COD_USER_STATUS_PED = NULL, "
                              "USUARIO_STATUS_PED = NULL, ESTACAO_STATUS_PED = NULL, "
                              "DT_STATUS_PED = NULL WHERE COD_EMP = ? AND STATUS_PED IN ('H', 'D') "
                              "AND COD_USER_STATUS_PED = ? AND ESTACAO_STATUS_PED = ? "
                              "AND COD_PED IN (") +
                     marcas + CentralTexto(")"),
                 valores);
    } catch (const std::exception &e) {
        const QString pedido =
            pedidos.size() == 1 ? QString::number(pedidos.first()) : QString();
        MensagemSistema(CentralTexto("ERRO ao atualizar status do pedido ") + pedido +
                            CentralTexto("!\rMsg.Original: ") + QString::fromUtf8(e.what()),
                        CentralTexto("E"));
        return false;
    }
    return true;
}

void CentralFaturamento::RenumeraOrdem()
{
    if (!cdsPedidos.Active() || cdsPedidos.IsEmpty())
        return;
    // ORDEM is the index: renumbering a row moves it, so the view's rows are taken first.
    QList<db::Bookmark> linhas;
    cdsPedidos.DisableControls();
    for (cdsPedidos.First(); !cdsPedidos.Eof(); cdsPedidos.Next())
        linhas.append(cdsPedidos.GetBookmark());
    int ordem = 0;
    for (const db::Bookmark &linha : linhas) {
        cdsPedidos.GotoBookmark(linha);
        cdsPedidos.Edit();
        cdsPedidos.FieldByName(CentralTexto("ORDEM")).SetAsInteger(++ordem);
        cdsPedidos.Post();
    }
    cdsPedidos.First();
    cdsPedidos.EnableControls();
}

bool CentralFaturamento::VerificaPedidosRestantes()
{
    return cdsPedidos.Active() && !cdsPedidos.IsEmpty();
}

} // namespace tarvo::sales
