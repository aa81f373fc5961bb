#include "collection/boleto_textos.h"

#include "collection/opcoes_carteira.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/stored_select.h"

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

const QString CR = u"\r"_s;
const QString semMensagemProtesto = u"NAOGERMSGPROTESTO="_s;

QString texto(db::Dataset &d, const char *campo)
{
    return d.FieldByName(QString::fromLatin1(campo)).AsString();
}

QString data(const QDate &d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

QString dinheiro(double valor)
{
    return formatFloat(u"R$ #,##0.00"_s, valor);
}

// " then CR + x" for each non-empty x.
QString seguidoDe(QString base, const QString &t, const QString &d)
{
    if (!t.isEmpty())
        base += CR + t;
    if (!d.isEmpty())
        base += CR + d;
    return base;
}

// The day after `d` when it is the due date: the charge starts the day after.
QString aPartirDe(const QDate &d, const QDate &vencimento)
{
    return data(d == vencimento ? d.addDays(1) : d);
}

void mensagensPadrao(const collection::BoletoTitulo &t, const QDate &dataMulta, QStringList &out)
{
    if (t.DataProtesto.isValid()) {
        const qint64 dias = t.Vencimento.daysTo(t.DataProtesto);
        out << (t.ProtestoDiasUteis
                    ? u"Protestar no %1 dia útil após o vencimento"_s.arg(dias)
                    : u"Protestar em %1 dias corridos após o vencimento"_s.arg(dias));
    }
    if (t.ValorAbatimento != 0)
        out << u"Conceder abatimento de "_s + dinheiro(t.ValorAbatimento) +
                   u" para pagamento ate "_s +
                   data(t.DataAbatimento.isValid() ? t.DataAbatimento : t.Vencimento);
    if (t.ValorMoraJuros != 0) {
        const QString valor = t.CodigoMora == u"2"_s ? floatToText(t.ValorMoraJuros) + u"%"_s
                                                      : dinheiro(t.ValorMoraJuros);
        out << (t.DataMoraJuros.isValid()
                    ? u"Cobrar juros de "_s + valor +
                          u" por dia de atraso para pagamento a partir de "_s +
                          aPartirDe(t.DataMoraJuros, t.Vencimento)
                    : u"Cobrar juros de "_s + valor + u" por dia de atraso"_s);
    }
    if (t.PercentualMulta != 0) {
        const double multa =
            t.MultaValorFixo
                ? t.PercentualMulta
                : t.ValorDocumento * (1 + t.PercentualMulta / 100) - t.ValorDocumento;
        out << (dataMulta.isValid()
                    ? u"Cobrar Multa de "_s + dinheiro(multa) + u" a partir "_s +
                          aPartirDe(dataMulta, t.Vencimento)
                    : u"Cobrar Multa de "_s + dinheiro(multa) + u" após o vencimento."_s);
    }
}

QString prefixoDoMotor(collection::TipoMotorBoleto motor, const QString &rotulo)
{
    switch (motor) {
    case collection::TipoMotorBoleto::CobreBem:
        return u"<br>"_s + rotulo;
    case collection::TipoMotorBoleto::ACBr:
    case collection::TipoMotorBoleto::Ry:
        return CR + rotulo;
    case collection::TipoMotorBoleto::Nenhum:
        break;
    }
    return QString();
}

// The labelled line of the engine; CobreBem's text is HTML, so the value is escaped there.
QString linhaDoMotor(collection::TipoMotorBoleto motor, const QString &rotulo, const QString &valor)
{
    const QString prefixo = prefixoDoMotor(motor, rotulo);
    if (prefixo.isEmpty())
        return QString();
    return prefixo +
           (motor == collection::TipoMotorBoleto::CobreBem ? valor.toHtmlEscaped() : valor);
}

} // namespace

bool MontaInstrucaoProtesto(db::Dataset &carteira, const collection::OpcoesCarteira &opcoes,
                            db::Dataset &boleto, const QString &instrucaoDesconto,
                            const QString &instrucaoChamador, QString &textoInstrucao,
                            bool &protesto, QDate vencimento)
{
    if (!vencimento.isValid())
        vencimento = boleto.FieldByName(u"BOLDATVCT"_s).AsDateTime().date();
    const QString t = texto(carteira, "TEXTOINSTCAIXA");
    const QString &d = instrucaoDesconto;
    const int diasProtesto = carteira.FieldByName(u"DIAS_PROTESTO"_s).AsInteger();
    const int diasProtestoImp = carteira.FieldByName(u"DIAS_PROTESTO_IMP"_s).AsInteger();
    const QString textoProtesto = texto(carteira, "TEXTO_PROTESTO");

    if (!instrucaoChamador.trimmed().isEmpty()) {
        textoInstrucao = seguidoDe(instrucaoChamador.trimmed(), QString(), d);
        if (t.startsWith(semMensagemProtesto))
            protesto = true;
    } else if (opcoes.Tem(u"DATAPROTESTO"_s)) {
        if (diasProtesto <= 0) {
            textoInstrucao = t + CR + d;
        } else {
            const QDate dia = vencimento.addDays(diasProtesto + 1);
            textoInstrucao = seguidoDe(u"Título será protestado no dia "_s + data(dia), t, d);
        }
        protesto = true;
    } else if (t.startsWith(semMensagemProtesto)) {
        textoInstrucao = seguidoDe(t.mid(semMensagemProtesto.size()), QString(), d);
        protesto = true;
    } else if (diasProtestoImp > 0 && !textoProtesto.isEmpty()) {
        const QDate dia = vencimento.addDays(diasProtestoImp + 1);
        textoInstrucao = seguidoDe(textoProtesto + u" "_s + data(dia), t, d);
        protesto = true;
    } else {
        textoInstrucao = t + CR + d;
    }
    return true;
}

void AdicionaMensagensPadraoACBr(const collection::BoletoTitulo &titulo, QStringList &mensagens)
{
    mensagensPadrao(titulo, titulo.DataMulta, mensagens);
}

void AdicionaMensagensPadraoRyBoleto(const collection::BoletoTitulo &titulo,
                                     QStringList &mensagens)
{
    mensagensPadrao(titulo, titulo.DataMoraJuros, mensagens);
}

QString MontaTextoAdicionalBoleto(db::Database &db, collection::TipoMotorBoleto motor,
                                  db::Dataset &carteira, int empresa, int filial, int titulo,
                                  const QString &tipo, const QString &serie, QDate)
{
    QString out;
    if (texto(carteira, "OUT_DAD_CONF3").trimmed() == u"ENDERECOCEDENTE=S"_s)
        out += RetornaEnderecoBeneficiario(db, motor, empresa, filial);
    if (texto(carteira, "IMP_VENDEDOR") == u"S"_s)
        out += RetornaVendedorTitulo(db, motor, empresa, filial, titulo, tipo, serie);
    const QString sql = texto(carteira, "TEXTO_LIVRE_SQL");
    if (!sql.trimmed().isEmpty())
        out += MontaTextoLivreSQL(db, sql, QString::number(empresa), QString::number(filial),
                                  QString::number(titulo), tipo, serie);
    return out;
}

QString RetornaEnderecoBeneficiario(db::Database &db, collection::TipoMotorBoleto motor,
                                    int empresa, int filial)
{
    QSqlQuery q = db.exec(u"SELECT ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, UF, CEP"
                          " FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, filial});
    if (!q.next())
        return QString();
    for (int c = 3; c <= 6; ++c)
        if (q.value(c).isNull())
            return QString();
    const QString endereco = q.value(0).toString() + u", "_s + q.value(1).toString().trimmed() +
                             u" "_s + q.value(2).toString() + u" "_s + q.value(3).toString() +
                             u" "_s + q.value(4).toString() + u" "_s + q.value(5).toString() +
                             u" "_s + q.value(6).toString();
    if (endereco.trimmed().isEmpty())
        return QString();
    return linhaDoMotor(motor, u"Endereço Beneficiário: "_s, endereco);
}

QString RetornaVendedorTitulo(db::Database &db, collection::TipoMotorBoleto motor, int empresa,
                              int filial, int titulo, const QString &tipo, const QString &serie)
{
    const QString nome =
        db.scalar(u"SELECT V.NOME FROM CR_TITULO T INNER JOIN CR_PARCELAS P ON"
                  " (P.COD_EMP = T.COD_EMP AND P.COD_DIV = T.COD_DIV AND P.TITULO = T.TITULO"
                  " AND P.TIPO = T.TIPO AND P.SERIE = T.SERIE)"
                  " INNER JOIN VD_VENDEDOR V ON (V.COD_EMP = T.COD_EMP AND V.COD_VEND = T.COD_VEND)"
                  " WHERE T.COD_EMP = ? AND T.COD_DIV = ? AND T.TITULO = ? AND T.TIPO = ?"
                  " AND T.SERIE = ? LIMIT 1"_s,
                  {empresa, filial, titulo, tipo, serie})
            .toString();
    if (nome.trimmed().isEmpty())
        return QString();
    return linhaDoMotor(motor, u"Vendedor: "_s, nome);
}

QString MontaTextoLivreSQL(db::Database &db, const QString &sql, const QString &empresa,
                           const QString &filial, const QString &titulo, const QString &tipo,
                           const QString &serie)
{
    QString out;
    try {
        const QStringList usados = db::parseStoredSelect(sql).parameters;
        const QVariantMap valores = {{u"PCOD_EMP"_s, empresa}, {u"PCOD_DIV"_s, filial},
                                     {u"PTITULO"_s, titulo},   {u"PTIPO"_s, tipo},
                                     {u"PSERIE"_s, serie}};
        // Each of the five is set by name: a text without one of them cannot run.
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            if (!usados.contains(it.key()))
                return out;
        const db::RowSet linhas = db::runStoredSelect(db, sql, valores);
        for (const QVariantList &linha : linhas.rows)
            for (const QVariant &valor : linha)
                out += u" | "_s + valor.toString();
    } catch (const std::exception &) {
        // A broken text leaves the boleto without it; the boleto still prints.
    }
    return out;
}

} // namespace tarvo::receivables
