#include "collection/config_carteira_arquivo.h"

#include "framework/core/cp1252.h"
#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

enum class Tipo { Texto, Inteiro, Numero };

struct Registro {
    QString tipo;
    QStringList campos;
};

const QList<Registro> &registros()
{
    static const QList<Registro> r{
        {u"01"_s,
         {u"TIPO_IMPRESSAO"_s, u"COD_BAN"_s,        u"COD_CAR"_s,           u"DESCRICAO"_s,
          u"CARTEIRA"_s,       u"NOSSONUMERO"_s,    u"COD_TIPO_COBRANCA"_s, u"CARAC_TITULO"_s,
          u"TIPO_CARTEIRA"_s,  u"AGENCIA"_s,        u"DIGITO_AGENCIA"_s,    u"CONTACORRENTE"_s,
          u"DIGITO_CONTA"_s,   u"COD_CEDENTE"_s,    u"CONVENIO"_s,          u"VLR_JUROS"_s,
          u"VLR_MULTA"_s,      u"DIAS_PROTESTO"_s,  u"TIPODOCCOB"_s,        u"CODIGO_TRANSMISSAO"_s,
          u"MODALIDADE"_s,     u"LAYOUT_ARQ_REM"_s, u"TIPO_COBRANCA"_s,     u"BANCO_EMI_BOL"_s,
          u"ACEITE"_s}},
        {u"02"_s,
         {u"MARG_SUP_BOLETO"_s, u"TEXTOINSTCAIXA"_s, u"LOCAL_PAGTO"_s, u"IMP_NOMEFANTASIA"_s,
          u"IMP_DESCR_CLI"_s, u"IMP_VENDEDOR"_s, u"IMP_SAC_AVL"_s, u"TEXTO_PROTESTO"_s,
          u"DIAS_PROTESTO_IMP"_s}},
        {u"03"_s, {u"EXTREMESSA"_s,          u"EXTREMESSAPOSCAP"_s,
                   u"SEQ_REMESSA"_s,         u"OUT_DAD_CONF1"_s,
                   u"OUT_DAD_CONF2"_s,       u"OUT_DAD_CONF3"_s,
                   u"COD_OCO_LIQ1"_s,        u"COD_OCO_LIQ2"_s,
                   u"COD_OCO_LIQ3"_s,        u"DIAS_BAIXA_DEVOL"_s,
                   u"VLR_MINCUSEMI"_s,       u"VLR_CUSEMIBOL"_s,
                   u"NOVO_MODELO_CAP"_s,     u"VR_RECEBIDO"_s,
                   u"VR_DESPESA_COBRANCA"_s, u"VR_IOF"_s,
                   u"VR_ABATIMENTO"_s,       u"VR_DESCONTO"_s,
                   u"VR_MORA_JUROS"_s,       u"VR_OUTROS_CREDITOS"_s,
                   u"NUM_TIT_BOLETO"_s,      u"COD_FIL_COBRANCA"_s,
                   u"TIPO_DATA_PAGTO"_s,     u"PARAM_BOL_NF"_s,
                   u"NEGATIV_VR_DESP_COB"_s, u"VALIDA_DESC"_s}},
        {u"05"_s, {u"INTEGRACAO_CAIXAS_BANCOS"_s}},
    };
    return r;
}

// The account identity stays with the database it came from.
const QStringList &naoImportados()
{
    static const QStringList c{u"AGENCIA"_s,           u"DIGITO_AGENCIA"_s, u"CONTACORRENTE"_s,
                               u"DIGITO_CONTA"_s,      u"COD_CEDENTE"_s,    u"CONVENIO"_s,
                               u"CODIGO_TRANSMISSAO"_s};
    return c;
}

Tipo tipoColuna(const QString &coluna)
{
    static const QStringList inteiros{u"NOSSONUMERO"_s,       u"COD_TIPO_COBRANCA"_s,
                                      u"DIAS_PROTESTO"_s,     u"MARG_SUP_BOLETO"_s,
                                      u"DIAS_PROTESTO_IMP"_s, u"SEQ_REMESSA"_s,
                                      u"DIAS_BAIXA_DEVOL"_s,  u"COD_FIL_COBRANCA"_s,
                                      u"TIPO_DATA_PAGTO"_s,   u"INTEGRACAO_CAIXAS_BANCOS"_s};
    static const QStringList numeros{u"VLR_JUROS"_s, u"VLR_MULTA"_s, u"VLR_MINCUSEMI"_s,
                                     u"VLR_CUSEMIBOL"_s};
    if (inteiros.contains(coluna))
        return Tipo::Inteiro;
    if (numeros.contains(coluna))
        return Tipo::Numero;
    return Tipo::Texto;
}

QString textoCampo(const QString &coluna, const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (tipoColuna(coluna)) {
    case Tipo::Inteiro:
        return QString::number(valor.toLongLong());
    case Tipo::Numero:
        return shortestDecimalText(valor.toDouble()).replace(u'.', u',');
    case Tipo::Texto:
        break;
    }
    return valor.toString().trimmed();
}

void exigeCarregavel(const QString &nome, const QString &texto)
{
    if (texto.contains(u'|') || texto.contains(u'\r') || texto.contains(u'\n'))
        throw Error(u"O campo %1 contém \"|\" ou quebra de linha, que o arquivo de configuração"
                    " não comporta. Corrija o campo antes de exportar."_s.arg(nome));
}

QVariant valorLido(const QString &coluna, const QString &texto)
{
    const QString t = texto.trimmed();
    switch (tipoColuna(coluna)) {
    case Tipo::Inteiro: {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (!ok)
            throw Error(u"'%1' não é um valor inteiro válido (campo %2)."_s.arg(t, coluna));
        return v;
    }
    case Tipo::Numero: {
        double v = 0;
        if (t.contains(u'.') || !parseDecimal(QString(t).replace(u',', u'.'), v))
            throw Error(u"'%1' não é um valor numérico válido (campo %2)."_s.arg(t, coluna));
        return v;
    }
    case Tipo::Texto:
        break;
    }
    return texto;
}

QStringList linhas(const QByteArray &arquivo)
{
    QStringList l = fromCp1252(arquivo).split(u'\n');
    for (QString &s : l)
        if (s.endsWith(u'\r'))
            s.chop(1);
    return l;
}

// The fields of a line after its record type: each text before a "|".
QStringList camposLinha(const QString &linha)
{
    QStringList campos = linha.mid(3).split(u'|');
    campos.removeLast(); // what follows the last "|"
    return campos;
}

} // namespace

QByteArray MontaConfiguracaoCarteira(const QVariantMap &carteira, const QStringList &opcoes)
{
    const auto linha = [](const QString &tipo, const QStringList &campos) {
        QString l = tipo + u'|';
        for (const QString &c : campos)
            l += c + u'|';
        return l + u"\r\n"_s;
    };
    QString texto;
    const QList<Registro> &r = registros();
    for (int i = 0; i < r.size(); ++i) {
        if (r[i].tipo == u"05"_s) {
            QStringList dados;
            for (const QString &o : opcoes) {
                exigeCarregavel(u"DADO_CONFIG"_s, o);
                dados.append(o.trimmed());
            }
            texto += linha(u"04"_s, dados);
        }
        QStringList campos;
        for (const QString &c : r[i].campos) {
            const QString v = textoCampo(c, carteira.value(c));
            exigeCarregavel(c, carteira.value(c).toString());
            campos.append(v);
        }
        texto += linha(r[i].tipo, campos);
    }
    return toCp1252(texto);
}

QString NomeArquivoConfiguracao(const QString &pasta, const QString &descricao)
{
    QString nome;
    for (const QChar ch : descricao.trimmed()) {
        if (ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() < 0xA0) ||
            QStringView(u"/\\:*?\"<>|").contains(ch))
            continue;
        nome += ch;
    }
    while (nome.contains(u".."_s))
        nome.replace(u".."_s, u"."_s);
    nome = nome.trimmed();
    while (nome.startsWith(u'.'))
        nome.remove(0, 1);
    if (nome.isEmpty())
        nome = u"CARTEIRA"_s;
    return QDir(QDir::fromNativeSeparators(pasta)).filePath(nome + u".txt"_s);
}

QString ExportaConfiguracaoCarteira(const QString &pasta, const QString &descricao,
                                    const QVariantMap &carteira, const QStringList &opcoes)
{
    const QByteArray texto = MontaConfiguracaoCarteira(carteira, opcoes);
    const QString caminho = NomeArquivoConfiguracao(pasta, descricao);
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size() || !f.commit())
        throw Error(f.errorString());
    return caminho;
}

QString BancoConfiguracao(const QByteArray &arquivo)
{
    const QStringList campos = camposLinha(linhas(arquivo).value(0));
    return campos.value(1).trimmed();
}

ConfiguracaoLida LeConfiguracaoCarteira(const QByteArray &arquivo)
{
    ConfiguracaoLida lida;
    for (const QString &l : linhas(arquivo)) {
        const QString tipo = l.left(2);
        const QStringList campos = camposLinha(l);
        if (tipo == u"04"_s) {
            // Of two option lines the last one wins.
            lida.opcoes.clear();
            lida.temOpcoes = true;
            for (const QString &c : campos)
                if (!c.trimmed().isEmpty())
                    lida.opcoes.append(c);
            continue;
        }
        for (const Registro &r : registros()) {
            if (r.tipo != tipo)
                continue;
            for (int i = 0; i < r.campos.size() && i < campos.size(); ++i) {
                const QString &coluna = r.campos[i];
                if (naoImportados().contains(coluna) || campos[i].trimmed().isEmpty())
                    continue;
                lida.campos.insert(coluna, valorLido(coluna, campos[i]));
            }
        }
    }
    return lida;
}

ResultadoImportacao ImportaConfiguracaoCarteira(db::Database &db, int empresa,
                                                const QString &caminho)
{
    ResultadoImportacao r;
    const auto falha = [&r](const QString &mensagem, const QString &tipo) {
        r.mensagem = mensagem;
        r.tipo = tipo;
        return r;
    };
    if (caminho.trimmed().isEmpty())
        return falha(u"Informe o diretório com o arquivo a ser importado!"_s, u"I"_s);
    QFile f(caminho.trimmed());
    if (!QFileInfo(f).isFile() || !f.open(QIODevice::ReadOnly))
        return falha(u"Não foi possível localizar o arquivo no diretório informado!"_s, u"I"_s);
    const QByteArray arquivo = f.readAll();
    f.close();
    const QString banco = BancoConfiguracao(arquivo);
    try {
        if (db.scalar(u"SELECT COD_BAN FROM CB_BANCOB WHERE COD_EMP = ? AND COD_BAN = ?"_s,
                      {empresa, banco})
                .isNull())
            return falha(u"Necessário realizar o cadastro do banco "_s + banco +
                             u" antes de prosseguir!"_s,
                         u"I"_s);
    } catch (const db::DbError &e) {
        return falha(u"Erro ao verificar existência do banco na base de dados! Msg.Original: "_s +
                         e.originalMessage(),
                     u"E"_s);
    }
    try {
        r.dados = LeConfiguracaoCarteira(arquivo);
    } catch (const Error &e) {
        return falha(e.message(), u"E"_s);
    }
    r.ok = true;
    return r;
}

} // namespace tarvo::receivables
