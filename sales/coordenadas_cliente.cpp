#include "sales/coordenadas_cliente.h"

#include "framework/app/geolocalizador.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

#include <optional>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

QString texto(const QVariantMap &m, const char *coluna)
{
    return m.value(QString::fromLatin1(coluna)).toString().trimmed();
}

struct Cidade {
    QString descricao;
    QString uf;
};

Cidade cidadeDoCliente(db::Database &db, int company, const QVariantMap &cliente)
{
    const int codigo = cliente.value(u"CIDADE"_s).toInt();
    if (codigo <= 0)
        return {};
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, UF FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"_s,
                          {company, codigo});
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

// The log line of an attempt, cut to the column's 500 characters.
QString linhaLog(const AutorCoordenadas &autor, const QString &texto)
{
    return (u"Em: "_s + autor.momento + u", por: "_s + autor.nome + u"\r. LOG: "_s + texto)
        .left(500);
}

class Pesquisa {
public:
    Pesquisa(app::Geolocalizador &servidor, const AutorCoordenadas &autor, QVariantMap &cliente,
             bool interativo)
        : servidor_(servidor), autor_(autor), cliente_(cliente), interativo_(interativo)
    {
    }

    // The two-step rule; nullopt after a failure (logged and, when interactive, shown).
    std::optional<app::CoordenadasGeolocalizacao> pede(const Cidade &cidade)
    {
        const app::EnderecoGeolocalizacao endereco{texto(cliente_, "ENDERECO"),
                                                   texto(cliente_, "NUMERO"), cidade.descricao,
                                                   cidade.uf, texto(cliente_, "CEP")};
        try {
            return app::GeolocalizaEndereco(servidor_, autor_.idAutenticacao, endereco);
        } catch (const app::FalhaGeolocalizacao &e) {
            if (e.etapa() == app::FalhaGeolocalizacao::Etapa::Leitura) {
                const QString erro =
                    u"ERRO ao ler arquivo XML de endereço para obter coordenadas!"_s;
                if (interativo_)
                    MensagemSistema(erro + u"\rMsg.Original: "_s + e.message(), u"E"_s);
                log(erro + u" Msg.Original: "_s + e.message());
                return std::nullopt;
            }
            const QString erro = u"ERRO ao pesquisar endereço \""_s + e.endereco() + u"\" !"_s;
            if (interativo_)
                MensagemSistema(erro +
                                    u"\rVerifique se o mesmo está correto e tente novamente."
                                    "\rCaso o problema persista, entre em contato com o suporte"
                                    " técnico.\rMsg.Original: "_s +
                                    e.message(),
                                u"E"_s);
            log(erro + u" Msg.Original: "_s + e.message());
            return std::nullopt;
        }
    }

    // Stores one coordinate; false (logged) when the text is not a number.
    bool guarda(const char *coluna, const QString &valor)
    {
        const QString t = valor.trimmed();
        if (t.isEmpty()) {
            cliente_.insert(QString::fromLatin1(coluna), QVariant());
            return true;
        }
        const auto eixo = qstrcmp(coluna, "LATITUDE") == 0 ? app::EixoGeolocalizacao::Latitude
                                                           : app::EixoGeolocalizacao::Longitude;
        QString original;
        if (const auto v = app::CoordenadaGeolocalizacao(t, eixo, &original)) {
            cliente_.insert(QString::fromLatin1(coluna), *v);
            return true;
        }
        const QString erro = u"ERRO ao converter valor de "_s + QString::fromLatin1(coluna) +
                             u": \""_s + t + u"\" !"_s;
        if (interativo_)
            MensagemSistema(erro + u"\rMsg.Original: "_s + original, u"E"_s);
        cliente_.insert(QString::fromLatin1(coluna), QVariant());
        log(erro + u" Msg.Original: "_s + original);
        return false;
    }

    void log(const QString &texto)
    {
        cliente_.insert(u"LOG_COORDENADAS"_s, linhaLog(autor_, texto));
    }

private:
    app::Geolocalizador &servidor_;
    const AutorCoordenadas &autor_;
    QVariantMap &cliente_;
    bool interativo_;
};

} // namespace

QString MontaEnderecoCompleto(const QVariantMap &cliente, const QString &cidade, const QString &uf)
{
    const bool temCidade = cliente.value(u"CIDADE"_s).toInt() > 0;
    return app::LinhaEnderecoGeolocalizacao({texto(cliente, "ENDERECO"), texto(cliente, "NUMERO"),
                                             temCidade ? cidade : QString(),
                                             temCidade ? uf : QString(), texto(cliente, "CEP")});
}

bool AtualizaCoordenadasCliente(db::Database &db, app::Geolocalizador &servidor, int company,
                                QVariantMap &cliente, const AutorCoordenadas &autor,
                                bool interativo)
{
    Pesquisa pesquisa(servidor, autor, cliente, interativo);
    const Cidade cidade = cidadeDoCliente(db, company, cliente);
    const auto resposta = pesquisa.pede(cidade);
    if (!resposta)
        return false;
    if (!resposta->respondeu) {
        const QString vazio =
            u"Coordenadas do cliente retornaram vazias.%1Verifique o endereço e tente novamente."
            " Caso o problema persista, entre em contato com o suporte técnico."_s;
        if (interativo)
            MensagemSistema(vazio.arg(u"\r"_s), u"I"_s);
        pesquisa.log(vazio.arg(u" "_s));
        return false;
    }
    const app::CoordenadasGeolocalizacao &l = *resposta;
    if (!pesquisa.guarda("LATITUDE", l.latitude) || !pesquisa.guarda("LONGITUDE", l.longitude))
        return false;
    const bool latitude = !l.latitude.trimmed().isEmpty();
    const bool longitude = !l.longitude.trimmed().isEmpty();
    if (latitude && longitude)
        cliente.insert(u"LOG_COORDENADAS"_s,
                       u"Atualizado em: "_s + autor.momento + u", por: "_s + autor.nome);
    else if (latitude)
        pesquisa.log(u"Valor de LONGITUDE retornou vazio."_s);
    else if (longitude)
        pesquisa.log(u"Valor de LATITUDE retornou vazio."_s);
    else
        pesquisa.log(u"Valores de LATITUDE e LONGITUDE retornaram vazios."_s);
    return true;
}

ServidorGeolocalizacao::ServidorGeolocalizacao(bool interativo)
    : execucao_(std::make_unique<app::ServidorDaExecucao>())
{
    servidor_ = execucao_->get();
    if (!servidor_ && interativo)
        MensagemSistema(u"O serviço de geolocalização não está configurado. Informe o seu"
                        " endereço nas configurações da estação (%1, valor %2)."_s.arg(
                            app::geolocalizadorSettingsKey(), app::geolocalizadorAddressName()),
                        u"I"_s);
}

ServidorGeolocalizacao::~ServidorGeolocalizacao() = default;

bool AtualizaCoordenadasClientes(db::Database &db, app::Geolocalizador &servidor, int company,
                                 const QList<int> &clientes, const AutorCoordenadas &autor,
                                 const std::function<void(int feitos)> &progresso)
{
    int feitos = 0;
    for (const int codigo : clientes) {
        QSqlQuery q = db.exec(u"SELECT ENDERECO, NUMERO, CEP, CIDADE FROM TCLIENTES"
                              " WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                              {company, codigo});
        if (!q.next())
            continue;
        QVariantMap cliente{{u"ENDERECO"_s, q.value(0)},
                            {u"NUMERO"_s, q.value(1)},
                            {u"CEP"_s, q.value(2)},
                            {u"CIDADE"_s, q.value(3)}};
        q.finish();
        const bool ok = AtualizaCoordenadasCliente(db, servidor, company, cliente, autor, false);
        {
            // Each customer is written by itself once its answer is in: no request runs while
            // a write transaction is open.
            db::Transaction tx(db);
            if (ok)
                db.exec(u"UPDATE TCLIENTES SET LATITUDE = ?, LONGITUDE = ?, LOG_COORDENADAS = ?"
                        " WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                        {cliente.value(u"LATITUDE"_s), cliente.value(u"LONGITUDE"_s),
                         cliente.value(u"LOG_COORDENADAS"_s), company, codigo});
            else
                db.exec(u"UPDATE TCLIENTES SET LOG_COORDENADAS = ? WHERE COD_EMP = ? AND"
                        " COD_CLI = ?"_s,
                        {cliente.value(u"LOG_COORDENADAS"_s), company, codigo});
            tx.commit();
        }
        if (!ok)
            return false;
        if (progresso)
            progresso(++feitos);
    }
    return true;
}

} // namespace tarvo::sales
