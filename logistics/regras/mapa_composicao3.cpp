#include "logistics/regras/mapa_composicao3.h"

#include "framework/app/geolocalizador.h"
#include "framework/app/ry_general_tools.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

const QString servicoIndisponivel =
    u"Biblioteca de Dados para Geo Localização não disponível!\rEntre em contato com o suporte"
    " caso deseje utilizar esta função."_s;

// A coordinate as a page text: "." as the decimal point, whatever the locale.
QString textoCoordenada(double valor)
{
    return QString::number(valor, 'g', 15);
}

class Geocodificacao {
public:
    Geocodificacao(db::Database &db, int empresa, app::Geolocalizador &servidor,
                   GeocodificacaoCompo3 &r)
        : db_(db), empresa_(empresa), servidor_(servidor), r_(r),
          id_(IdAutenticacaoMapa(db, empresa))
    {
    }

    // False when the run must stop (its message is added).
    bool pedido(PedidoMapaCompo3 &p)
    {
        app::CoordenadasGeolocalizacao novas;
        try {
            novas = app::GeolocalizaEndereco(servidor_, id_,
                                             {p.endereco, p.numero, p.cidade, p.uf, p.cep});
        } catch (const app::FalhaGeolocalizacao &e) {
            if (e.etapa() == app::FalhaGeolocalizacao::Etapa::Pedido && e.pedido() == 1)
                return para(u"ID de Usuário para Consumir WebService não encontrado!\rVerifique"
                            " as configurações do ZeruziVAZ Izorodu.\rMsg. Orig.: "_s +
                                e.message(),
                            u"I"_s);
            return para(u"Erro ao obter dados de Coordenadas\rMsg Org: "_s + e.message(), u"E"_s);
        }
        try {
            grava(p, "LATITUDE_AUX", novas.latitude, p.latitude);
            grava(p, "LONGITUDE_AUX", novas.longitude, p.longitude);
        } catch (const std::exception &e) {
            return para(u"Erro ao obter dados de Coordenadas\rMsg Org: "_s + errorMessage(e),
                        u"E"_s);
        }
        return true;
    }

private:
    bool para(const QString &texto, const QString &tipo)
    {
        r_.mensagens.append({texto, tipo});
        r_.interrompida = true;
        return false;
    }

    // Writes one coordinate by itself, so what was stored before a later failure stays.
    void grava(const PedidoMapaCompo3 &p, const char *coluna, const QString &texto,
               std::optional<double> &linha)
    {
        if (texto.isEmpty())
            return;
        const QString nome = QString::fromLatin1(coluna);
        const auto eixo = nome.startsWith(u"LATITUDE"_s) ? app::EixoGeolocalizacao::Latitude
                                                         : app::EixoGeolocalizacao::Longitude;
        QString motivo;
        const std::optional<double> valor = app::CoordenadaGeolocalizacao(texto, eixo, &motivo);
        if (!valor)
            throw Error(u"'%1' não é um valor válido para %2: %3."_s.arg(texto, nome, motivo));
        db::Transaction tx(db_);
        db_.write(u"UPDATE TCLIENTES SET "_s + nome + u" = ? WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                  {*valor, empresa_, p.codCli});
        tx.commit();
        linha = *valor;
        ++r_.gravados;
    }

    db::Database &db_;
    int empresa_;
    app::Geolocalizador &servidor_;
    GeocodificacaoCompo3 &r_;
    QString id_;
};

QString nomeCliente(const PedidoMapaCompo3 &p, const QString &tipoExibicao)
{
    const QString tipo = tipoExibicao.trimmed();
    if (tipo == "0"_L1)
        return p.nomeFantasia.trimmed();
    if (tipo == "1"_L1)
        return p.razaoSocial.trimmed();
    return {};
}

} // namespace

QString IdAutenticacaoMapa(db::Database &db, int empresa)
{
    if (db.scalar(u"SELECT COD_EMP FROM PDAS_CONFIG WHERE COD_EMP = ?"_s, {empresa}).isNull())
        return {};
    QString id;
    app::TRyGeneralTools::GetClientAuthenticationId(db, empresa, id);
    id = id.trimmed();
    return id.isEmpty() ? u"Cliente sem ID de Autenticação"_s : id;
}

QString mapaEntregasSettingsKey()
{
    return chaveSistemaTarvo() + u"\\MapaEntregas"_s;
}

QString ImagemMarcadorEntrega()
{
    const std::optional<QVariant> host =
        registryRead(mapaEntregasSettingsKey(), u"ServidorMarcador"_s);
    QString base = host ? host->toString().trimmed() : QString();
    if (base.isEmpty())
        return {};
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + u"/morvicgeo/vendas/1-n_visit.gif"_s;
}

QList<PedidoMapaCompo3> PontosMapaDaLista(const db::RowSet &lista, bool comPedido)
{
    QList<PedidoMapaCompo3> pontos;
    pontos.reserve(lista.size());
    for (qsizetype r = 0; r < lista.size(); ++r) {
        const auto texto = [&](const QString &coluna) {
            return lista.value(r, coluna).toString().trimmed();
        };
        const auto coordenada = [&](const QString &coluna) -> std::optional<double> {
            const QVariant v = lista.value(r, coluna);
            if (v.isNull() || v.toString().trimmed().isEmpty())
                return std::nullopt;
            return v.toDouble();
        };
        PedidoMapaCompo3 p;
        if (comPedido)
            p.codPed = lista.value(r, u"COD_PED"_s).toInt();
        p.seqEntrega = lista.value(r, u"SEQ_ENTREGA"_s);
        p.codCli = lista.value(r, u"COD_CLI"_s).toInt();
        p.razaoSocial = texto(u"RAZAO_SOCIAL"_s);
        p.nomeFantasia = texto(u"NOME_FANTASIA"_s);
        p.endereco = texto(u"ENDERECO"_s);
        p.numero = texto(u"NUMERO"_s);
        p.cep = texto(u"CEP"_s);
        p.bairro = texto(u"BAIRRO"_s);
        p.cidade = texto(u"CIDADE"_s);
        p.uf = texto(u"UF"_s);
        p.latitude = coordenada(u"LATITUDE_AUX"_s);
        p.longitude = coordenada(u"LONGITUDE_AUX"_s);
        pontos << p;
    }
    return pontos;
}

std::optional<CentroMapa> CentroDosPedidos(const QList<PedidoMapaCompo3> &pedidos)
{
    QList<PontoMapa> pontos;
    for (const PedidoMapaCompo3 &p : pedidos)
        if (p.temCoordenadas())
            pontos.append({*p.latitude, *p.longitude});
    return CentroMapa::DosPontos(pontos);
}

GeocodificacaoCompo3 GeocodificaPedidosCompo3(db::Database &db, int empresa,
                                              app::Geolocalizador &servidor,
                                              QList<PedidoMapaCompo3> &pedidos)
{
    GeocodificacaoCompo3 r;
    Geocodificacao geo(db, empresa, servidor, r);
    // Only customers with a registered position are asked again, as the dispatchers know it.
    for (PedidoMapaCompo3 &p : pedidos) {
        if (!p.temCoordenadas()) {
            r.semCoordenadas.append(p.codCli);
            continue;
        }
        if (!geo.pedido(p))
            return r;
    }
    r.centro = CentroDosPedidos(pedidos);
    if (!r.semCoordenadas.isEmpty()) {
        QStringList codigos;
        for (const int c : r.semCoordenadas)
            codigos << QString::number(c);
        r.mensagens.append(
            {u"Existe um ou mais clientes sem coordenada cadastrada.\rPara demonstrar no mapa,"
             " atualizar coordenada no cadastro do cliente.\r\rCódigo de Cliente(s) sem"
             " coordenada : "_s +
                 codigos.join(u','),
             u"I"_s});
    }
    return r;
}

QString InfoPontoCompo3(const PedidoMapaCompo3 &p, const QString &tipoExibicao)
{
    const auto h = [](const QString &t) { return t.trimmed().toHtmlEscaped(); };
    const QString br = u"<br>"_s;
    return u"Cliente: "_s + nomeCliente(p, tipoExibicao).toHtmlEscaped() + br + h(p.endereco) +
           u", "_s + h(p.numero) + br + h(p.cep) + u", "_s + h(p.bairro) + u", "_s + h(p.cidade) +
           br;
}

QStringList ChamadasMapaCompo3(const QList<PedidoMapaCompo3> &pedidos, const CentroMapa &centro,
                               const QString &tipoExibicao, const QString &imagemMarcador)
{
    QStringList chamadas{ChamadaFuncaoMapa(
        u"CriaMapa"_s,
        {textoCoordenada(centro.latitude), textoCoordenada(centro.longitude), centro.zoom})};
    for (const PedidoMapaCompo3 &p : pedidos) {
        if (!p.temCoordenadas())
            continue;
        chamadas << ChamadaFuncaoMapa(
            u"InserePontosMapa"_s,
            {textoCoordenada(*p.latitude), textoCoordenada(*p.longitude), imagemMarcador,
             u"Sequência: "_s + p.seqEntrega.toString().trimmed(),
             InfoPontoCompo3(p, tipoExibicao)});
    }
    return chamadas;
}

QString LegendaMapaCompo3(const QString &descricaoItinerario)
{
    return u"Pontos no mapa se referem aos clientes do itinerário "_s +
           descricaoItinerario.trimmed();
}

MapaCompo3 DemonstraMapaCompo3(db::Database &db, int empresa, QList<PedidoMapaCompo3> &pedidos,
                               const QString &tipoExibicao, const QString &descricaoItinerario,
                               const AbreNavegador &abreNavegador)
{
    MapaCompo3 m;
    if (pedidos.isEmpty())
        return m;
    const app::ServidorDaExecucao servico;
    if (!servico.get()) {
        m.mensagens.append({servicoIndisponivel, u"I"_s});
        return m;
    }
    if (!ConfiguraEmulacaoNavegador(true))
        return m;
    const QString chave =
        db.scalar(u"SELECT API_KEY_GOOGLE_MAPS FROM TPARAMETROS WHERE COD_EMP = ?"_s, {empresa})
            .toString()
            .trimmed();
    m.arquivo = homePath(u"rymapa/RyMapa.html"_s);
    // The page's base first: a folder that cannot be written stops before any request.
    try {
        GravaPaginaMapaComChamadas(m.arquivo, chave, {});
    } catch (const std::exception &e) {
        m.mensagens.append({u"ERRO ao criar RyMapa! Msg. original: "_s + errorMessage(e), u"E"_s});
        return m;
    }
    m.geocodificacao = GeocodificaPedidosCompo3(db, empresa, *servico.get(), pedidos);
    m.mensagens += m.geocodificacao.mensagens;
    if (m.geocodificacao.interrompida)
        return m;
    const CentroMapa centro = m.geocodificacao.centro.value_or(CentroMapa{});
    try {
        GravaPaginaMapaComChamadas(
            m.arquivo, chave,
            ChamadasMapaCompo3(pedidos, centro, tipoExibicao, ImagemMarcadorEntrega()));
    } catch (const std::exception &e) {
        m.mensagens.append({u"ERRO ao criar RyMapa! Msg. original: "_s + errorMessage(e), u"E"_s});
        return m;
    }
    if (!abreNavegador || !abreNavegador(QUrl::fromLocalFile(m.arquivo))) {
        m.mensagens.append({u"Erro ao acessar mapa!\rMsg. Orig.: não foi possível abrir o"
                            " navegador do sistema."_s,
                            u"I"_s});
        return m;
    }
    m.legenda = LegendaMapaCompo3(descricaoItinerario);
    m.desenhado = true;
    return m;
}

} // namespace tarvo::logistics
