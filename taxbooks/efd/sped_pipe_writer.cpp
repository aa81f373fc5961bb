#include "taxbooks/efd/sped_pipe_writer.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/records/delimited_record.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace tarvo::taxbooks::efd {

namespace {

// A separator inside a value would split the line; a line break would end it.
QString textoLimpo(const QString &valor)
{
    QString t = valor;
    t.remove(u'|');
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t.trimmed();
}

bool soDigitos(const QString &t)
{
    for (QChar ch : t)
        if (!ch.isDigit())
            return false;
    return true;
}

QString formataData(const QVariant &valor, QString *motivo)
{
    QDate data;
    if (valor.metaType().id() == QMetaType::QDate)
        data = valor.toDate();
    else if (valor.metaType().id() == QMetaType::QDateTime)
        data = valor.toDateTime().date();
    else {
        const QString t = valor.toString().trimmed();
        data = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid())
            data = QDate::fromString(t, QStringLiteral("ddMMyyyy"));
        if (!data.isValid())
            data = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    }
    if (!data.isValid()) {
        *motivo = QStringLiteral("data inválida \"%1\"").arg(valor.toString());
        return {};
    }
    return data.toString(QStringLiteral("ddMMyyyy"));
}

QString formataValor(const CampoSped &campo, const QVariant &valor, QString *motivo)
{
    bool ok = true;
    double v = 0;
    const int tipo = valor.metaType().id();
    if (tipo == QMetaType::Double || tipo == QMetaType::Float || tipo == QMetaType::Int ||
        tipo == QMetaType::LongLong || tipo == QMetaType::UInt || tipo == QMetaType::ULongLong) {
        v = valor.toDouble(&ok);
    } else {
        // a text as the database or a caller renders it: "12.5" or "12,5", never grouped
        QString t = valor.toString().trimmed();
        t.replace(u',', u'.');
        v = t.toDouble(&ok);
    }
    if (!ok || !std::isfinite(v)) {
        *motivo = QStringLiteral("valor numérico inválido \"%1\"").arg(valor.toString());
        return {};
    }
    double arredondado = ArredondaValor(v, campo.decimais);
    if (arredondado == 0)
        arredondado = 0; // no "-0,00"
    QString t = QString::number(arredondado, 'f', campo.decimais);
    t.replace(u'.', u',');
    return t;
}

} // namespace

QString formataCampoSped(const CampoSped &campo, const QVariant &valor, QString *motivo)
{
    motivo->clear();
    const bool vazio =
        valor.isNull() || !valor.isValid() ||
        (valor.metaType().id() == QMetaType::QString && textoLimpo(valor.toString()).isEmpty());
    if (vazio) {
        if (campo.obrigatorio)
            *motivo = QStringLiteral("campo obrigatório não informado");
        return {};
    }
    QString t;
    switch (campo.tipo) {
    case TipoCampoSped::Texto:
        t = textoLimpo(valor.toString());
        break;
    case TipoCampoSped::Numero:
        t = textoLimpo(valor.toString());
        if (!soDigitos(t))
            *motivo = QStringLiteral("aceita apenas dígitos (\"%1\")").arg(t);
        else if (campo.zerosEsquerda && campo.tamanho > 0)
            t = t.rightJustified(campo.tamanho, u'0');
        break;
    case TipoCampoSped::Data:
        t = formataData(valor, motivo);
        break;
    case TipoCampoSped::Valor:
        t = formataValor(campo, valor, motivo);
        break;
    }
    if (!motivo->isEmpty())
        return {};
    if (campo.tamanho > 0 && campo.tipo != TipoCampoSped::Valor) {
        if (campo.tamanhoExato && t.size() != campo.tamanho)
            *motivo =
                QStringLiteral("deve ter %1 caracteres, tem %2").arg(campo.tamanho).arg(t.size());
        else if (t.size() > campo.tamanho)
            *motivo =
                QStringLiteral("excede %1 caracteres (tem %2)").arg(campo.tamanho).arg(t.size());
    }
    for (QChar ch : t)
        if (ch.unicode() > 0xFF) {
            *motivo = QStringLiteral("caractere \"%1\" fora do ISO-8859-1").arg(ch);
            break;
        }
    return motivo->isEmpty() ? t : QString();
}

EscritorSped::~EscritorSped()
{
    descarta();
}

// The buffered lines go to the file once they make a block worth a write.
void EscritorSped::descarrega()
{
    if (pendente_.isEmpty() || !temporario_.isOpen())
        return;
    if (temporario_.write(pendente_) != pendente_.size())
        falhaGravacao_ = true;
    pendente_.clear();
}

void EscritorSped::descarta()
{
    pendente_.clear();
    if (temporario_.isOpen()) {
        temporario_.close();
        temporario_.remove();
    }
}

int EscritorSped::Inicia_SPED(const QString &pastaSaida, const QString &pastaEntradas)
{
    Q_UNUSED(pastaEntradas) // the writer reads no input files of its own
    if (pastaSaida.trimmed().isEmpty() || !QFileInfo(pastaSaida).isDir())
        return Falha;
    descarta();
    pasta_ = pastaSaida;
    // A name of this run's own, made new: a file, or a link, left under a fixed name in a shared
    // folder is never written through, and two runs into one folder never share a file.
    const QFileInfo destino(caminhoArquivo());
    temporario_.setFileName(QDir(destino.absolutePath())
                                .filePath(QStringLiteral(".%1.%2.tmp")
                                              .arg(destino.fileName(),
                                                   QUuid::createUuid().toString(
                                                       QUuid::WithoutBraces))));
    if (!temporario_.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return Falha;
    iniciado_ = true;
    falhaGravacao_ = false;
    linhas_ = 0;
    erros_.clear();
    porRegistro_.clear();
    porBloco_.clear();
    blocoAberto_ = QChar();
    indiceBloco_ = -1;
    pilha_.clear();
    ultimoFilho_.clear();
    return 0;
}

int EscritorSped::recusa(const QString &registro, const QString &campo, const QString &motivo)
{
    erros_ << QStringLiteral("Linha %1 - Registro %2 - Campo %3: %4")
                  .arg(linhas_ + 1)
                  .arg(registro, campo.isEmpty() ? QStringLiteral("-") : campo, motivo);
    return Falha;
}

// The record's place in the file: its block open (or opened by it) and its parent above it.
QString EscritorSped::verificaOrdem(const RegistroSped &reg)
{
    const int indice = int(catalogo_.blocos().indexOf(reg.bloco));
    const bool abre =
        reg.codigo.endsWith(QStringLiteral("001")) || reg.codigo == QStringLiteral("0000");
    if (reg.bloco != blocoAberto_) {
        if (!abre)
            return QStringLiteral("bloco %1 não aberto").arg(reg.bloco);
        if (!blocoAberto_.isNull())
            return QStringLiteral("bloco %1 não encerrado").arg(blocoAberto_);
        if (indice <= indiceBloco_)
            return QStringLiteral("bloco %1 fora de ordem").arg(reg.bloco);
    } else if (abre && !(reg.codigo == QStringLiteral("0001") &&
                         pilha_ == QStringList{QStringLiteral("0000")})) {
        return QStringLiteral("abertura repetida do bloco %1").arg(reg.bloco);
    }
    if (reg.pai.isEmpty())
        return {};
    const qsizetype p = pilha_.lastIndexOf(reg.pai);
    if (p < 0)
        return QStringLiteral("registro pai %1 ausente").arg(reg.pai);
    if (ultimoFilho_.value(reg.pai, -1) > reg.ordem)
        return QStringLiteral("fora da ordem do leiaute");
    return {};
}

int EscritorSped::escreve(const RegistroSped &reg, const QStringList &valores)
{
    records::DelimitedRecord linha(u'|');
    linha.text(QString()).text(reg.codigo);
    for (const QString &v : valores)
        linha.text(v);
    linha.text(QString());
    pendente_ += linha.line().toLatin1();
    pendente_ += "\r\n";
    ++linhas_;
    if (pendente_.size() >= (1 << 16))
        descarrega();
    porRegistro_[reg.codigo] += 1;
    porBloco_[reg.bloco] += 1;
    // ancestry: the record sits under its parent; closers and openers reset it
    if (!reg.pai.isEmpty()) {
        const qsizetype p = pilha_.lastIndexOf(reg.pai);
        pilha_ = pilha_.mid(0, p + 1);
        ultimoFilho_[reg.pai] = reg.ordem;
    } else {
        pilha_.clear();
    }
    pilha_ << reg.codigo;
    // a record written again starts with no children of its own
    ultimoFilho_.remove(reg.codigo);
    for (const QString &filho : ultimoFilho_.keys())
        if (!pilha_.contains(filho))
            ultimoFilho_.remove(filho);
    return 0;
}

int EscritorSped::Registro(const QString &registro, const QVariantList &campos)
{
    if (!iniciado_)
        return recusa(registro, {}, QStringLiteral("arquivo não iniciado"));
    const RegistroSped *reg = catalogo_.registro(registro);
    if (!reg)
        return recusa(registro, {},
                      QStringLiteral("registro inexistente no leiaute %1")
                          .arg(catalogo_.versao(), 3, 10, QChar(u'0')));
    if (registro.endsWith(QStringLiteral("990")) ||
        (registro.startsWith(u'9') && registro != QStringLiteral("9001")))
        return recusa(registro, {},
                      QStringLiteral("registro de encerramento é contado pelo gerador"));
    if (campos.size() != qsizetype(reg->campos.size()))
        return recusa(registro, {},
                      QStringLiteral("esperados %1 campos, recebidos %2")
                          .arg(reg->campos.size())
                          .arg(campos.size()));
    const QString ordem = verificaOrdem(*reg);
    if (!ordem.isEmpty())
        return recusa(registro, {}, ordem);
    QStringList valores;
    for (size_t i = 0; i < reg->campos.size(); ++i) {
        QString motivo;
        valores << formataCampoSped(reg->campos[i], campos[qsizetype(i)], &motivo);
        if (!motivo.isEmpty())
            return recusa(registro, QString::fromLatin1(reg->campos[i].nome), motivo);
    }
    if (reg->codigo.endsWith(QStringLiteral("001")) || reg->codigo == QStringLiteral("0000")) {
        blocoAberto_ = reg->bloco;
        indiceBloco_ = int(catalogo_.blocos().indexOf(reg->bloco));
    }
    return escreve(*reg, valores);
}

int EscritorSped::EncerraBloco(QChar bloco)
{
    const QString codigo = bloco + QStringLiteral("990");
    if (!iniciado_)
        return recusa(codigo, {}, QStringLiteral("arquivo não iniciado"));
    if (bloco == u'9') // block 9 closes with 9990, which counts the 9999 to come
        return recusa(codigo, {}, QStringLiteral("o bloco 9 é encerrado pelo registro 9990"));
    if (blocoAberto_ != bloco)
        return recusa(codigo, {}, QStringLiteral("bloco %1 não aberto").arg(bloco));
    const RegistroSped *reg = catalogo_.registro(codigo);
    escreve(*reg, {QString::number(porBloco_.value(bloco) + 1)});
    blocoAberto_ = QChar();
    return 0;
}

int EscritorSped::Registro9900()
{
    if (blocoAberto_ != u'9' || pilha_.isEmpty() || pilha_.constFirst() != QStringLiteral("9001"))
        return recusa(QStringLiteral("9900"), {}, QStringLiteral("bloco 9 não aberto"));
    if (porRegistro_.contains(QStringLiteral("9900")))
        return recusa(QStringLiteral("9900"), {}, QStringLiteral("registros 9900 já gravados"));
    QMap<QString, int> contagem = porRegistro_;
    // the lines still to come: the 9900s themselves, 9990 and 9999
    contagem[QStringLiteral("9990")] = 1;
    contagem[QStringLiteral("9999")] = 1;
    contagem[QStringLiteral("9900")] = 0;
    contagem[QStringLiteral("9900")] = int(contagem.size());
    const RegistroSped *reg = catalogo_.registro(QStringLiteral("9900"));
    // in file order: catalogue order of the records
    for (const RegistroSped &r : catalogo_.registros())
        if (contagem.contains(r.codigo))
            escreve(*reg, {r.codigo, QString::number(contagem.value(r.codigo))});
    return 0;
}

int EscritorSped::Registro9990()
{
    if (blocoAberto_ != u'9')
        return recusa(QStringLiteral("9990"), {}, QStringLiteral("bloco 9 não aberto"));
    // block 9's lines so far, this one and the 9999 to come
    escreve(*catalogo_.registro(QStringLiteral("9990")),
            {QString::number(porBloco_.value(u'9') + 2)});
    return 0;
}

int EscritorSped::Registro9999()
{
    if (blocoAberto_ != u'9' || porRegistro_.value(QStringLiteral("9990")) != 1)
        return recusa(QStringLiteral("9999"), {}, QStringLiteral("registro 9990 ausente"));
    escreve(*catalogo_.registro(QStringLiteral("9999")), {QString::number(linhas_ + 1)});
    blocoAberto_ = QChar();
    return 0;
}

QByteArray EscritorSped::conteudo()
{
    if (!temporario_.isOpen())
        return pendente_;
    descarrega();
    const qint64 fim = temporario_.pos();
    temporario_.seek(0);
    const QByteArray bytes = temporario_.read(fim);
    temporario_.seek(fim);
    return bytes;
}

QString EscritorSped::caminhoArquivo() const
{
    return QDir(pasta_).filePath(catalogo_.nomeArquivo());
}

QString EscritorSped::caminhoErros() const
{
    return QDir(pasta_).filePath(nomeErros());
}

int EscritorSped::Finaliza_SPED()
{
    if (!iniciado_)
        return Falha;
    iniciado_ = false;
    if (porRegistro_.value(QStringLiteral("9999")) != 1 && erros_.isEmpty())
        recusa(QStringLiteral("9999"), {}, QStringLiteral("arquivo não encerrado"));
    try {
        if (!erros_.isEmpty()) {
            descarta();
            QByteArray log;
            for (const QString &e : erros_)
                log += e.toLatin1() + "\r\n";
            records::gravaArquivoCompleto(caminhoErros(), log);
            return Falha;
        }
        descarrega();
        if (falhaGravacao_ || !temporario_.flush()) {
            descarta();
            return Falha;
        }
        temporario_.close();
        // In place in one step over the earlier file, which stays whole until then.
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(temporario_.fileName().toStdU16String()),
                                std::filesystem::path(caminhoArquivo().toStdU16String()), ec);
        if (ec) {
            temporario_.remove();
            return Falha;
        }
        QFile::remove(caminhoErros()); // a log of an earlier run would mislead
    } catch (const Error &) {
        return Falha;
    }
    return 0;
}

} // namespace tarvo::taxbooks::efd
