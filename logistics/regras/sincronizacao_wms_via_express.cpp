#include "logistics/regras/sincronizacao_wms_via_express.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "logistics/regras/conexao_wms_via_express.h"
#include "logistics/regras/rotinas_wms_via_express.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// ------------------------------------------------------------------ the warehouse columns

enum class Conv {
    Texto,     // as text
    Numero,    // as a number
    Inteiro,   // the row's value as it is (codes, statuses)
    Dec3,      // rounded to three places, a point as separator
    Dec2,      // two places
    DataHora,  // "yyyy-mm-dd hh:mm:ss"
    DataBR,    // "dd/mm/yyyy" text read, "yyyy-mm-dd" written
    Hora,      // a time, "hh:mm:ss"
    ParteData, // the date part, "yyyy-mm-dd"
    Fixo,      // the given text
};

struct Coluna {
    const char16_t *nome;
    Conv conv = Conv::Texto;
    int largura = 0;                 // the warehouse column's width for texts; 0 unchecked
    const char16_t *origem = nullptr; // the list's column when named otherwise
    const char16_t *fixo = nullptr;
};

const QList<Coluna> kProdutos = {
    {u"ID", Conv::Numero},       {u"PARTNUMBER", Conv::Texto, 30},
    {u"BARCODE13", Conv::Texto, 13}, {u"BARCODE128", Conv::Texto, 30},
    {u"DESCRICAO", Conv::Texto, 60}, {u"UNIDADE", Conv::Texto, 5},
    {u"CNPJFILIAL", Conv::Texto, 18}, {u"CNPJCLIENTE", Conv::Texto, 18},
    {u"CNPJFABRICANTE", Conv::Texto, 18}, {u"CLASSIFICACAO_FISCAL", Conv::Texto, 25},
    {u"OBS", Conv::Texto, 250},  {u"USUARIO_LOG", Conv::Texto, 30},
    {u"OPERACAO", Conv::Texto, 10}, {u"DATAOPERACAO", Conv::DataHora},
    {u"IPMAQUINA", Conv::Texto, 40}, {u"SIS_ORIGEM", Conv::Texto, 10},
    {u"SIS_DESTINO", Conv::Texto, 10}, {u"SIS_STATUS", Conv::Inteiro},
    {u"SIS_ERRO", Conv::Texto},  {u"TIPO_OCORR", Conv::Inteiro}};

const QList<Coluna> kProdutosEan = {{u"ID", Conv::Numero},
                                    {u"FK_PRODUTO", Conv::Numero, 0, u"ID"},
                                    {u"BARCODE", Conv::Texto, 13, u"BARCODE13"},
                                    {u"PADRAO", Conv::Fixo, 0, nullptr, u"1"}};

const QList<Coluna> kProdutosEmbalagens = {
    {u"ID", Conv::Numero},
    {u"FK_PRODUTO", Conv::Numero, 0, u"ID"},
    {u"CODIGO", Conv::Fixo, 0, nullptr, u"EMB.PADRAO"},
    {u"N_PC_EMB", Conv::Fixo, 0, nullptr, u"1"},
    {u"UN_PC_EMB", Conv::Fixo, 0, nullptr, u"1"},
    {u"N_EMB_PALETE", Conv::Fixo, 0, nullptr, u"1"},
    {u"PESOLIQUIDO", Conv::Fixo, 0, nullptr, u"1"},
    {u"PESOBRUTO", Conv::Fixo, 0, nullptr, u"1"},
    {u"DUN14", Conv::Fixo, 0, nullptr, u" "},
    {u"PADRAO", Conv::Fixo, 0, nullptr, u"True"},
    {u"ATIVA", Conv::Fixo, 0, nullptr, u"True"}};

const QList<Coluna> kEntidades = {
    {u"ID", Conv::Texto, 30},          {u"TIPOPESSOA", Conv::Texto, 1},
    {u"CNPJ", Conv::Texto, 18},        {u"RAZAO", Conv::Texto, 60},
    {u"FANTASIA", Conv::Texto, 60},    {u"ENDERECO", Conv::Texto, 60},
    {u"NUMERO", Conv::Texto, 10},      {u"COMPLEMENTO", Conv::Texto, 30},
    {u"BAIRRO", Conv::Texto, 30},      {u"CIDADE", Conv::Texto, 30},
    {u"ESTADO", Conv::Texto, 2},       {u"CEP", Conv::Texto, 8},
    {u"FONE1", Conv::Texto, 14},       {u"FONE2", Conv::Texto, 14},
    {u"FAX", Conv::Texto, 14},         {u"CELULAR", Conv::Texto, 14},
    {u"CONTATO", Conv::Texto, 80},     {u"EMAIL", Conv::Texto, 80},
    {u"IE", Conv::Texto, 20},          {u"OBSERVACOES", Conv::Texto},
    {u"CNPJFILIAL", Conv::Texto, 18},  {u"STATUSCLI", Conv::Texto, 1},
    {u"STATUSDEST", Conv::Texto, 1},   {u"STATUSFORN", Conv::Texto, 1},
    {u"STATUSFABR", Conv::Texto, 1},   {u"STATUSTRANSP", Conv::Texto, 1},
    {u"USUARIO_LOG", Conv::Texto, 30}, {u"OPERACAO", Conv::Texto, 10},
    {u"DATAOPERACAO", Conv::DataHora}, {u"IPMAQUINA", Conv::Texto, 40},
    {u"LIVRE02", Conv::Texto, 30},     {u"SIS_ORIGEM", Conv::Texto, 10},
    {u"SIS_DESTINO", Conv::Texto, 10}, {u"SIS_STATUS", Conv::Inteiro},
    {u"SIS_ERRO", Conv::Texto},        {u"TIPO_OCORR", Conv::Inteiro}};

const QList<Coluna> kEntradas = {
    {u"ID", Conv::Numero},             {u"NUMNOTA", Conv::Numero},
    {u"CNPJCLIENTE", Conv::Texto, 18}, {u"DIVISAO_NFE", Conv::Texto, 2},
    {u"DT_EMISSAO", Conv::DataBR},     {u"DT_ENTRADA", Conv::DataBR},
    {u"HORA", Conv::Hora},             {u"OBS", Conv::Texto, 250},
    {u"STATUS", Conv::Texto, 10},      {u"SERIE", Conv::Texto, 3},
    {u"SUBSERIE", Conv::Texto, 3},     {u"CNPJFORNECEDOR", Conv::Texto, 18},
    {u"VALORTOTAL", Conv::Dec3},       {u"CNPJFILIAL", Conv::Texto, 18},
    {u"CNPJTRANSPORTADORA", Conv::Texto, 14}, {u"OBSLOG", Conv::Texto, 250},
    {u"USUARIO_LOG", Conv::Texto, 30}, {u"OPERACAO", Conv::Texto, 10},
    {u"DATAOPERACAO", Conv::DataHora}, {u"IPMAQUINA", Conv::Texto, 40},
    {u"LIVRE01", Conv::Texto, 30},     {u"LIVRE04", Conv::Texto, 30},
    {u"SIS_ORIGEM", Conv::Texto, 10},  {u"SIS_DESTINO", Conv::Texto, 10},
    {u"SIS_STATUS", Conv::Inteiro},    {u"SIS_ERRO", Conv::Texto},
    {u"CFOP", Conv::Texto, 5},         {u"TIPO_OCORR", Conv::Inteiro}};

const QList<Coluna> kItensEntradas = {
    {u"ID", Conv::Texto, 30},       {u"FK_ENTRADADOCSREC", Conv::Texto, 17},
    {u"PRODUTO", Conv::Texto, 30},  {u"DESCRICAO", Conv::Texto, 60},
    {u"LOTE", Conv::Texto, 30},     {u"SERIAL", Conv::Texto, 30},
    {u"MODELO", Conv::Texto, 30},   {u"QTDE", Conv::Dec3},
    {u"ALIQICMS", Conv::Dec3},      {u"ALIQIPI", Conv::Dec3},
    {u"VALORUNITARIO", Conv::Dec2}};

const QList<Coluna> kSaidas = {
    {u"ID", Conv::Texto, 13},          {u"NUMNOTA", Conv::Numero},
    {u"CNPJCLIENTE", Conv::Texto, 18}, {u"CNPJDESTINATARIO", Conv::Texto, 18},
    {u"DT_EMISSAO", Conv::ParteData},  {u"STATUS", Conv::Texto, 10},
    {u"PESOTOT", Conv::Dec3},          {u"VALORTOT", Conv::Dec3},
    {u"CNPJFILIAL", Conv::Texto, 18},  {u"DIVISAO_NFS", Conv::Texto, 2},
    {u"CNPJTRANSPORTADORA", Conv::Texto, 14}, {u"OBS", Conv::Texto, 250},
    {u"USUARIO_LOG", Conv::Texto, 30}, {u"OPERACAO", Conv::Texto, 10},
    {u"DATAOPERACAO", Conv::DataHora}, {u"IPMAQUINA", Conv::Texto, 40},
    {u"LIVRE01", Conv::Texto, 9},      {u"LIVRE04", Conv::Texto, 30},
    {u"SIS_ORIGEM", Conv::Texto, 10},  {u"SIS_DESTINO", Conv::Texto, 10},
    {u"SIS_STATUS", Conv::Inteiro},    {u"SIS_ERRO", Conv::Texto},
    {u"TIPO_OCORR", Conv::Inteiro},    {u"CROSSDOCKING", Conv::Texto, 1},
    {u"PLACA", Conv::Inteiro},         {u"SERIE", Conv::Texto, 3}};

const QList<Coluna> kItensSaidas = {
    {u"ID", Conv::Texto, 16},      {u"FK_SAIDADOCSREC", Conv::Texto, 13},
    {u"PRODUTO", Conv::Texto, 30}, {u"DESCRICAO", Conv::Texto, 60},
    {u"LOTE", Conv::Texto, 30},    {u"SERIAL", Conv::Texto, 30},
    {u"MODELO", Conv::Texto, 30},  {u"QTDE", Conv::Dec3},
    {u"VALORUNITARIO", Conv::Dec2}, {u"EH_KIT", Conv::Texto, 1}};

// A failed statement or check of a step, with the message to show.
struct Falha {
    QString mensagem;
};

QString comOriginal(const QString &prefixo, const std::exception &e)
{
    return prefixo + db::originalMessage(e);
}

QString decimal(const QVariant &v, int casas)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return QString();
    return QString::number(ArredondaValor(v.toDouble(), casas), 'f', casas);
}

QVariant valorColuna(const Coluna &c, const db::RowSet &rows, qsizetype r, const QString &prefixo)
{
    const QString nome = QString::fromUtf16(c.nome);
    if (c.conv == Conv::Fixo)
        return QString::fromUtf16(c.fixo);
    const QVariant v = rows.value(r, c.origem ? QString::fromUtf16(c.origem) : nome);
    switch (c.conv) {
    case Conv::Texto: {
        const QString t = v.isNull() ? QString(u""_s) : v.toString();
        if (c.largura > 0 && t.size() > c.largura)
            throw Falha{prefixo + u"O campo %1 tem %2 caracteres; o WMS aceita %3."_s.arg(nome)
                                      .arg(t.size())
                                      .arg(c.largura)};
        return t;
    }
    case Conv::Numero: {
        bool ok = false;
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw Falha{prefixo + u"O campo %1 não é um número: \"%2\"."_s.arg(nome, v.toString())};
        return n;
    }
    case Conv::Inteiro:
        return v.isNull() ? QVariant(QMetaType::fromType<int>()) : QVariant(v.toInt());
    case Conv::Dec3:
        return decimal(v, 3);
    case Conv::Dec2:
        return decimal(v, 2);
    case Conv::DataHora: {
        const QDateTime d = db::toDateTime(v);
        return d.isValid() ? d.toString(u"yyyy-MM-dd HH:mm:ss"_s) : QVariant(QMetaType::fromType<QString>());
    }
    case Conv::DataBR: {
        const QDate d = QDate::fromString(v.toString().trimmed(), u"dd/MM/yyyy"_s);
        return d.isValid() ? d.toString(u"yyyy-MM-dd"_s) : QVariant(QMetaType::fromType<QString>());
    }
    case Conv::Hora: {
        const QTime t = QTime::fromString(v.toString().trimmed(), u"HH:mm:ss"_s);
        return t.isValid() ? t.toString(u"HH:mm:ss"_s) : QVariant(QMetaType::fromType<QString>());
    }
    case Conv::ParteData: {
        const QDate d = db::toDate(v);
        return d.isValid() ? d.toString(u"yyyy-MM-dd"_s) : QVariant(QMetaType::fromType<QString>());
    }
    case Conv::Fixo:
        break;
    }
    return {};
}

// The warehouse state of a status read back.
QString estadoDoStatus(const QVariant &status)
{
    const int s = status.toInt();
    return s == 2 ? u"S"_s : s == 3 ? u"N"_s : u"P"_s;
}

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

class Sincronizacao {
public:
    Sincronizacao(ConexaoWMSViaExpress &c, int empresa, const AvancoWMS &avanco)
        : c_(c), wms_(c.wms()), erp_(c.erp()), empresa_(empresa), avanco_(avanco)
    {
    }

    void produtos(const db::RowSet &rows);
    void entidades(const db::RowSet &rows);
    void entradas(const db::RowSet &mestres, const db::RowSet &itens);
    void saidas(const db::RowSet &mestres, const db::RowSet &itens);

private:
    void avanca(EtapaWMS etapa, qsizetype feitas, qsizetype total)
    {
        if (avanco_)
            avanco_(etapa, int(feitas), int(total));
    }
    void executa(const QString &sql, const QVariantList &params, const QString &prefixo)
    {
        try {
            wms_.exec(sql, params);
        } catch (const std::exception &e) {
            throw Falha{comOriginal(prefixo, e)};
        }
    }
    void insere(const QString &tabela, const QList<Coluna> &colunas, const db::RowSet &rows,
                qsizetype r, const QString &prefixo)
    {
        QStringList nomes, marcas;
        QVariantList valores;
        for (const Coluna &c : colunas) {
            nomes << QString::fromUtf16(c.nome);
            marcas << u"?"_s;
            valores << valorColuna(c, rows, r, prefixo);
        }
        executa(u"INSERT INTO integraitec."_s + tabela + u" ("_s + nomes.join(u", "_s) +
                    u") VALUES ("_s + marcas.join(u", "_s) + u")"_s,
                valores, prefixo);
    }
    // The warehouse's SIS_STATUS and SIS_ERRO of a row; nothing when the row is gone.
    std::optional<std::pair<QVariant, QString>> statusWMS(const QString &tabela,
                                                          const QVariant &id,
                                                          const QString &prefixo)
    {
        try {
            QSqlQuery q = wms_.exec(u"SELECT SIS_STATUS, SIS_ERRO FROM integraitec."_s + tabela +
                                        u" WHERE ID = ?"_s,
                                    {id});
            if (!q.next())
                return std::nullopt;
            return std::make_pair(q.value(0), texto(q.value(1)));
        } catch (const std::exception &e) {
            throw Falha{comOriginal(prefixo, e)};
        }
    }
    template <class Grava> void log(const Grava &grava, const QString &prefixo)
    {
        try {
            grava();
        } catch (const std::exception &e) {
            throw Falha{comOriginal(prefixo, e)};
        }
    }
    void inicia()
    {
        QString erro;
        if (!c_.IniciaTransacaoWMS(&erro))
            throw Falha{erro};
    }
    void conclui()
    {
        QString erro;
        if (!c_.ConcluiTransacaoWMS(&erro))
            throw Falha{erro};
    }
    void documentos(EtapaWMS etapa, const db::RowSet &mestres, const db::RowSet &itens);

    ConexaoWMSViaExpress &c_;
    db::Database &wms_;
    db::Database &erp_;
    int empresa_;
    const AvancoWMS &avanco_;
};

void Sincronizacao::produtos(const db::RowSet &rows)
{
    const QString fimMsg = u" da tabela WMS!\rMsg. Original: "_s;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString id = texto(rows.value(r, u"ID"_s));
        const QString estado = texto(rows.value(r, u"INTEGRADO"_s));
        PRC_ERP_PRODUTOS_LOGWMS_Args p{.PCOD_EMP = empresa_,
                                       .PID_INTEGRACAO = id.toInt(),
                                       .PUSUARIO = texto(rows.value(r, u"USUARIO_LOG"_s))};
        const auto grava = [&] { PRC_ERP_PRODUTOS_LOGWMS(erp_, p); };
        const QString prefixoLog = u"ERRO ao gerar LOG dos Produtos para o WMS!\rMsg. Original: "_s;
        if (estado == u"P"_s) {
            const auto s = statusWMS(u"produtos"_s, id.toInt(),
                                     u"ERRO pesquisar status do produto "_s + id + fimMsg);
            if (s) {
                p.PCOD_RETORNO_WMS = CodigoRetornoWMS(s->first);
                p.PRETORNO_WMS = s->second;
                p.PINTEGRADO = estadoDoStatus(s->first);
                log(grava, prefixoLog);
            }
        } else if (estado != u"S"_s) {
            inicia();
            executa(u"DELETE FROM integraitec.produtos_ean WHERE FK_PRODUTO = ?"_s, {id.toInt()},
                    u"ERRO ao remover EAN do produto "_s + id + fimMsg);
            // The default package goes with the product, or a resend finds it still there.
            executa(u"DELETE FROM integraitec.produtos_embalagens WHERE FK_PRODUTO = ?"_s,
                    {id.toInt()}, u"ERRO ao remover embalagem do produto "_s + id + fimMsg);
            executa(u"DELETE FROM integraitec.produtos WHERE ID = ?"_s, {id.toInt()},
                    u"ERRO ao remover produto "_s + id + fimMsg);
            insere(u"produtos"_s, kProdutos, rows, r, u"ERRO ao inserir produto "_s + id + fimMsg);
            insere(u"produtos_ean"_s, kProdutosEan, rows, r,
                   u"ERRO ao inserir EAN do produto "_s + id + fimMsg);
            insere(u"produtos_embalagens"_s, kProdutosEmbalagens, rows, r,
                   u"ERRO ao inserir embalagem do produto "_s + id + fimMsg);
            conclui();
            p.PCOD_RETORNO_WMS = std::nullopt;
            p.PRETORNO_WMS = std::nullopt;
            p.PINTEGRADO = u"P"_s;
            log(grava, prefixoLog);
        }
        avanca(EtapaWMS::Produtos, r + 1, rows.size());
    }
}

void Sincronizacao::entidades(const db::RowSet &rows)
{
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString id = texto(rows.value(r, u"ID"_s));
        const QString estado = texto(rows.value(r, u"INTEGRADO"_s));
        PRC_ERP_ENTIDADES_LOGWMS_Args p{.PCOD_EMP = empresa_,
                                        .PID_INTEGRACAO = id,
                                        .PUSUARIO = texto(rows.value(r, u"USUARIO_LOG"_s)),
                                        .PTAB_RELACAO =
                                            texto(rows.value(r, u"STATUSDEST"_s)) == u"1"_s
                                                ? u"TCLIENTES"_s
                                                : u"TFORNECEDOR"_s};
        const auto grava = [&] { PRC_ERP_ENTIDADES_LOGWMS(erp_, p); };
        if (estado == u"P"_s) {
            const auto s = statusWMS(u"entidades"_s, id,
                                     u"ERRO pesquisar status da entidade "_s +
                                         texto(rows.value(r, u"RAZAO"_s)) +
                                         u" da tabela WMS!\rMsg. Original: "_s);
            if (s) {
                p.PCOD_RETORNO_WMS = CodigoRetornoWMS(s->first);
                p.PRETORNO_WMS = s->second;
                p.PINTEGRADO = estadoDoStatus(s->first);
                log(grava,
                    u"ERRO ao gerar LOG das Entidades para o WMS!\rMsg. Original: "_s);
            }
        } else if (estado != u"S"_s) {
            inicia();
            executa(u"DELETE FROM integraitec.entidades WHERE ID = ?"_s, {id},
                    u"Erro ao gerar informações de Entidades para o WMS. Msg. Original: "_s);
            insere(u"entidades"_s, kEntidades, rows, r,
                   u"Erro ao gerar informações das Entidades para o WMS. Msg. Original: "_s);
            conclui();
            p.PCOD_RETORNO_WMS = std::nullopt;
            p.PRETORNO_WMS = std::nullopt;
            p.PINTEGRADO = u"P"_s;
            log(grava,
                u"Erro ao gerar informações das Entidades no LOG para o WMS. Msg. Original: "_s);
        }
        avanca(EtapaWMS::Entidades, r + 1, rows.size());
    }
}

struct TextosDocumento {
    QString mestre, itens, chave;
    QString apagaItens, apagaMestre, insereMestre, insereItens, log;
    const QList<Coluna> *colunasMestre;
    const QList<Coluna> *colunasItens;
};

const TextosDocumento &textos(EtapaWMS etapa)
{
    static const TextosDocumento entradas{
        u"entradadocsrec"_s,
        u"entradadocsrecitens"_s,
        u"FK_ENTRADADOCSREC"_s,
        u"Erro ao gerar informações de Mestre da Entrada para o WMS. Msg. Original: "_s,
        u"Erro ao gerar informações de Mestre da Entrada para o WMS. Msg. Original: "_s,
        u"Erro ao gerar informações das Entradas para o WMS. Msg. Original: "_s,
        u"Erro ao gerar informações dos itens das Entradas para o WMS. Msg. Original: "_s,
        u"Erro ao gerar informações das Entradas no LOG para o WMS. Msg. Original: "_s,
        &kEntradas,
        &kItensEntradas};
    static const TextosDocumento saidas{
        u"saidadocsrec"_s,
        u"saidadocsrecitens"_s,
        u"FK_SAIDADOCSREC"_s,
        u"Erro ao deletar informações dos itens da Saída para o WMS. Msg. Original: "_s,
        u"Erro ao deletar informações de Mestre da Saída para o WMS. Msg. Original: "_s,
        u"Erro ao gerar informações de Pedidos para o WMS. Msg. Original: "_s,
        u"Erro ao gerar informações dos itens dos Pedidos para o WMS. Msg. Original: "_s,
        u"Erro ao gerar informações das SAÍDAS no LOG para o WMS. Msg. Original: "_s,
        &kSaidas,
        &kItensSaidas};
    return etapa == EtapaWMS::Entradas ? entradas : saidas;
}

void Sincronizacao::documentos(EtapaWMS etapa, const db::RowSet &mestres, const db::RowSet &itens)
{
    const TextosDocumento &t = textos(etapa);
    const bool entrada = etapa == EtapaWMS::Entradas;
    const QString usuario = db::currentNickname();
    for (qsizetype r = 0; r < mestres.size(); ++r) {
        const QString id = texto(mestres.value(r, u"ID"_s));
        // The warehouse keys an incoming invoice by number, an outgoing order by text.
        const QVariant chave = entrada ? QVariant(id.toLongLong()) : QVariant(id);
        inicia();
        if (texto(mestres.value(r, u"OPERACAO"_s)) == u"REENVIO"_s) {
            executa(u"DELETE FROM integraitec."_s + t.itens + u" WHERE "_s + t.chave + u" = ?"_s,
                    {id}, t.apagaItens);
            executa(u"DELETE FROM integraitec."_s + t.mestre + u" WHERE ID = ?"_s, {chave},
                    t.apagaMestre);
        }
        insere(t.mestre, *t.colunasMestre, mestres, r, t.insereMestre);
        const qsizetype fk = itens.requireColumn(t.chave);
        for (qsizetype i = 0; i < itens.size(); ++i)
            if (itens.rows[i].value(fk).toString().trimmed() == id)
                insere(t.itens, *t.colunasItens, itens, i, t.insereItens);
        conclui();
        const QString relacao = texto(mestres.value(r, u"LIVRE04"_s));
        const QString tabelaRelacao = texto(mestres.value(r, u"LIVRE01"_s));
        log(
            [&] {
                if (entrada)
                    PRC_ERP_NFENT_MESTRE_LOGWMS(erp_, {.PCOD_EMP = empresa_,
                                                       .PID_INTEGRACAO = id.toLongLong(),
                                                       .PUSUARIO = usuario,
                                                       .PINTEGRADO = u"P"_s,
                                                       .PTAB_RELACAO = tabelaRelacao,
                                                       .PID_RELACAO = relacao.toInt()});
                else
                    PRC_ERP_SAIDAS_MESTRE_LOGWMS(erp_, {.PCOD_EMP = empresa_,
                                                        .PID_INTEGRACAO = id,
                                                        .PUSUARIO = usuario,
                                                        .PINTEGRADO = u"P"_s,
                                                        .PTAB_RELACAO = tabelaRelacao,
                                                        .PID_RELACAO = relacao});
            },
            t.log);
        avanca(etapa, r + 1, mestres.size());
    }
}

void Sincronizacao::entradas(const db::RowSet &mestres, const db::RowSet &itens)
{
    documentos(EtapaWMS::Entradas, mestres, itens);
}

void Sincronizacao::saidas(const db::RowSet &mestres, const db::RowSet &itens)
{
    documentos(EtapaWMS::Saidas, mestres, itens);
}

// The lists without a state filter read every state.
db::RowSet todosProdutos(db::Database &db, int empresa, int filial, const QString &)
{
    return PRC_ERP_PRODUTOS_WMS_VIAEXPRESS(db, empresa, filial);
}

db::RowSet todasEntidades(db::Database &db, int empresa, int filial, const QString &)
{
    return PRC_ERP_ENTIDADES_WMS_VIAEXPRESS(db, empresa, filial);
}

struct Pesquisa {
    db::RowSet (*rotina)(db::Database &, int, int, const QString &);
    const char16_t *status;
    const char16_t *erro;
    db::RowSet ListasWMSViaExpress::*lista;
};

} // namespace

ListasWMSViaExpress PesquisaListasWMS(db::Database &erp, int empresa, int filial,
                                      QStringList *erros,
                                      const std::function<void(const QString &)> &status)
{
    static const Pesquisa pesquisas[] = {
        {todosProdutos, u"AGUARDE, EFETUANDO AS PESQUISAS... (PRODUTOS)",
         u"Erro ao pesquisar informações de Produtos. Msg. Original: ",
         &ListasWMSViaExpress::produtos},
        {todasEntidades,
         u"AGUARDE, EFETUANDO AS PESQUISAS... (CLIENTES E FORNECEDORES)",
         u"Erro ao pesquisar informações de Clientes e Fornecedores. Msg. Original; ",
         &ListasWMSViaExpress::entidades},
        {PRC_ERP_NFENT_MESTRE_WMS_VIAEXPRESS,
         u"AGUARDE, EFETUANDO AS PESQUISAS... (MESTRE DAS ENTRADAS)",
         u"Erro ao pesquisar informações aos registros de Mestre de Notas Fiscais de Entrada."
         u" Msg. Original: ",
         &ListasWMSViaExpress::entradas},
        {PRC_ERP_NFENT_ITENS_WMS_VIAEXPRESS,
         u"AGUARDE, EFETUANDO AS PESQUISAS... (ITENS DAS ENTRADAS)",
         u"Erro ao pesquisar informações aos itens das Notas Fiscais de Entrada. Msg. Original: ",
         &ListasWMSViaExpress::itensEntradas},
        {PRC_ERP_NFSAI_MESTRE_WMS_VIAEXPRESS,
         u"AGUARDE, EFETUANDO AS PESQUISAS... (MESTRE DAS SAÍDAS)",
         u"Erro ao pesquisar informações aos registros Mestre dos Pedidos de Venda. Msg."
         u" Original: ",
         &ListasWMSViaExpress::saidas},
        {PRC_ERP_NFSAI_ITENS_WMS_VIAEXPRESS,
         u"AGUARDE, EFETUANDO AS PESQUISAS... (ITENS DAS SAÍDAS)",
         u"Erro ao pesquisar informações aos registros dos Itens dos Pedidos de Venda. Msg."
         u" Original: ",
         &ListasWMSViaExpress::itensSaidas},
    };
    ListasWMSViaExpress listas;
    for (const Pesquisa &p : pesquisas) {
        if (status)
            status(QString::fromUtf16(p.status));
        try {
            listas.*p.lista = p.rotina(erp, empresa, filial, QString());
        } catch (const std::exception &e) {
            if (erros)
                *erros << QString::fromUtf16(p.erro) + db::originalMessage(e);
        }
    }
    return listas;
}

std::optional<QString> SincronizaWMSViaExpress(ConexaoWMSViaExpress &conexao, int empresa,
                                               const ListasWMSViaExpress &listas,
                                               const AvancoWMS &avanco)
{
    try {
        Sincronizacao s(conexao, empresa, avanco);
        s.produtos(listas.produtos);
        s.entidades(listas.entidades);
        s.entradas(listas.entradas, listas.itensEntradas);
        s.saidas(listas.saidas, listas.itensSaidas);
        return std::nullopt;
    } catch (const Falha &f) {
        conexao.DesfazTransacaoWMS(nullptr);
        return f.mensagem;
    } catch (const jobs::JobCancelled &) {
        conexao.DesfazTransacaoWMS(nullptr);
        throw;
    } catch (const std::exception &e) {
        conexao.DesfazTransacaoWMS(nullptr);
        return db::originalMessage(e);
    }
}

jobs::Job JobPesquisaListasWMS(db::Database &erp, int empresa, int filial,
                               ListasWMSViaExpress &listas, QStringList &erros)
{
    jobs::Job job;
    job.titulo = u"Integração WMS ViaExpress"_s;
    job.banco = &erp;
    // Only the system's selection routines: nothing of the window's thread.
    job.conexaoPropria = true;
    job.trabalho = [empresa, filial, &listas, &erros](db::Database &banco,
                                                      jobs::JobControl &control) {
        control.setMaximum(6);
        QStringList falhas;
        int iniciadas = 0;
        ListasWMSViaExpress lidas = PesquisaListasWMS(banco, empresa, filial, &falhas,
                                                      [&control, &iniciadas](const QString &texto) {
                                                          if (iniciadas++ > 0)
                                                              control.advance();
                                                          control.checkCancel();
                                                          control.setStatus(texto);
                                                      });
        control.advance();
        control.checkCancel();
        listas = std::move(lidas);
        erros = falhas;
    };
    return job;
}

QString nomeEtapaWMS(EtapaWMS etapa)
{
    switch (etapa) {
    case EtapaWMS::Produtos:
        return u"Produtos"_s;
    case EtapaWMS::Entidades:
        return u"Entidades"_s;
    case EtapaWMS::Entradas:
        return u"Entradas"_s;
    case EtapaWMS::Saidas:
        break;
    }
    return u"Saídas"_s;
}

jobs::Job JobSincronizaWMS(ConexaoWMSViaExpress &conexao, int empresa,
                           const ListasWMSViaExpress &listas, AndamentoWMS &andamento,
                           const AvancoWMS &avanco)
{
    jobs::Job job;
    job.titulo = u"Sincronização com WMS"_s;
    job.banco = &conexao.erp();
    job.trabalho = [&conexao, empresa, &listas, &andamento, avanco](db::Database &,
                                                                    jobs::JobControl &control) {
        andamento = {EtapaWMS::Produtos, 0, int(listas.produtos.size())};
        const auto passo = [&](EtapaWMS etapa, int feitas, int total) {
            if (etapa != andamento.etapa || control.maximum() != total) {
                control.setMaximum(total);
                control.setStatus(u"Sincronizando %1 com o WMS..."_s.arg(nomeEtapaWMS(etapa)));
            }
            andamento = {etapa, feitas, total};
            control.advance(feitas - control.position());
            if (avanco)
                avanco(etapa, feitas, total);
            control.checkCancel();
        };
        const std::optional<QString> erro =
            SincronizaWMSViaExpress(conexao, empresa, listas, passo);
        if (erro)
            throw Error(*erro);
    };
    return job;
}

} // namespace tarvo::logistics
