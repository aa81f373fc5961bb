#include "collection/reimp_boleto.h"

#include "collection/cancela_boleto.h"
#include "collection/motor_boleto.h"
#include "collection/tdm_cobranca.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/registry_store.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "collection/emite_boleto.h"
#include "collection/reimp_boleto_arquivo.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

db::FieldType tipoDaColuna(const QString &c)
{
    if (c.startsWith(u"DT_"_s) || c.startsWith(u"DATA_"_s) || c == u"BOLDATEMI"_s ||
        c == u"BOLDATVCT"_s)
        return db::FieldType::DateTime;
    if (c.startsWith(u"VLR_"_s) || c.startsWith(u"VR_"_s) || c == u"BOLVLR"_s)
        return db::FieldType::Numeric;
    static const QStringList inteiros{u"COD_EMP"_s,  u"EMPCOD"_s,    u"COD_FIL"_s,
                                      u"COD_DIV"_s,  u"COD_CLI"_s,   u"CLICOD"_s,
                                      u"BOLID"_s,    u"TITULO"_s,    u"PAR_BOLETO"_s,
                                      u"PRCNUM"_s,   u"PRAZO_PROTESTO"_s};
    return inteiros.contains(c) ? db::FieldType::Integer : db::FieldType::String;
}

QString campo(db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome)).AsString().trimmed();
}

} // namespace

QString EnderecoImagensBoleto()
{
    const auto v = registryRead(chaveSistemaTarvo() + u"\\Boletos"_s, u"EnderecoImagensBoleto"_s);
    return v ? v->toString().trimmed() : QString();
}

void CarregaBoletosReimpressao(const db::RowSet &rows, db::Dataset &destino)
{
    destino.Close();
    destino.clearFields();
    for (const QString &c : rows.columns) {
        const db::FieldType tipo = tipoDaColuna(c);
        if (tipo == db::FieldType::Numeric)
            destino.addField(c, tipo, db::FieldKind::Data, 0, 2);
        else
            destino.addField(c, tipo, db::FieldKind::Data, tipo == db::FieldType::String ? 250 : 0);
    }
    destino.CreateDataSet();
    for (const QVariantList &r : rows.rows) {
        destino.Append();
        for (qsizetype i = 0; i < rows.columns.size(); ++i) {
            const QVariant v = r.value(i);
            db::Field &f = destino.Fields(int(i));
            if (v.isNull())
                continue;
            f.SetValue(f.DataType() == db::FieldType::DateTime ? QVariant(db::toDateTime(v)) : v);
        }
        destino.Post();
    }
    destino.First();
}

void AbreBoletoReimpressao(collection::TdmCobranca &dm, int empresa, const QString &nossoNumero,
                           db::Dataset &destino)
{
    CarregaBoletosReimpressao(
        SP_ERP_CONSBOLETOSREIMPRESSAOPORBOLID(dm.Connection(), nossoNumero.trimmed(), empresa),
        destino);
}

ReimpressaoBoletos::ReimpressaoBoletos(collection::TdmCobranca &dm, Tdm_crp &crp,
                                       db::Dataset &filiais, int empresa, QString baseImagens)
    : dm_(dm), crp_(crp), filiais_(filiais), empresa_(empresa), baseImagens_(std::move(baseImagens))
{
}

void ReimpressaoBoletos::falhou()
{
    envio_.falha = true;
    envio_.status = u"E-mail não enviado!!"_s;
}

bool ReimpressaoBoletos::ImprimeBoletos(db::Dataset &boletos, bool EnviaPorEmail)
{
    envio_ = {};
    bool primeiraGeracao = false;
    for (boletos.First(); !boletos.Eof(); boletos.Next()) {
        try {
            collection::PosicionaCarteira(dm_, empresa_, campo(boletos, "COD_BAN"),
                                          campo(boletos, "COD_CAR"));
        } catch (const std::exception &e) {
            MensagemSistema(u"Erro ao obter informações sobre a carteira de cobrança! "
                            "Msg.Original: "_s +
                                errorMessage(e),
                            u"E"_s);
            if (EnviaPorEmail)
                falhou();
            return false;
        }
        if (collection::LeMotorCarteira(dm_).novaGeracao)
            return ReimprimeBoletoPorMotor(boletos, EnviaPorEmail);
        try {
            if (!reimprimePrimeiraGeracao(boletos, EnviaPorEmail, !primeiraGeracao))
                return false;
        } catch (const std::exception &e) {
            if (collection::ContaCobreBem *conta = dm_.ContaCobreBemX(); conta && conta->Conectado())
                conta->Desconecta();
            MensagemSistema(u"ERRO AO REIMPRIMIR BOLETO! Msg.Original: "_s + errorMessage(e),
                            u"E"_s);
            if (EnviaPorEmail)
                falhou();
            return false;
        }
        primeiraGeracao = true;
    }
    if (!primeiraGeracao)
        return true;
    collection::ContaCobreBem *conta = dm_.ContaCobreBemX();
    bool ok = true;
    try {
        // a boleto whose wallet is gone added no document: nothing to print for it
        if (!EnviaPorEmail && conta->QuantidadeDocumentos() > 0)
            conta->ImprimeBoletos();
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao reimprimir o boleto em tela (CobreBem)! Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        ok = false;
    }
    if (conta->Conectado())
        conta->Desconecta();
    return ok;
}

ReimpressaoBoletos::TituloBoleto ReimpressaoBoletos::tituloDoBoleto(int nossoNumero)
{
    QSqlQuery q = dm_.Connection().exec(
        u"SELECT T.COD_DIV, T.TITULO, T.TIPO, T.SERIE, P.MSG_BOLETO FROM CR_PARCELAS P"
        " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
        " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
        " WHERE P.COD_EMP = ? AND P.BOLID = ? ORDER BY P.PARCELA"_s,
        {empresa_, nossoNumero});
    TituloBoleto t;
    if (!q.next())
        return t;
    t.encontrado = true;
    t.codDiv = q.value(0).toInt();
    t.titulo = q.value(1).toInt();
    t.tipo = q.value(2).toString();
    t.serie = q.value(3).toString();
    t.mensagem = q.value(4).toString();
    return t;
}

bool ReimpressaoBoletos::ReimprimeBoletoPorMotor(db::Dataset &boletos, bool EnviaPorEmail)
{
    envio_ = {};
    try {
        const bool ok = reimprimeNoMotor(boletos, EnviaPorEmail);
        if (!ok && EnviaPorEmail)
            falhou();
        return ok;
    } catch (const std::exception &e) {
        dm_.DCOMConnCobreBemX().Desconecta();
        const collection::TipoMotorBoleto tipo = dm_.qry_CarCob.Active()
                                                     ? collection::LeMotorCarteira(dm_).tipo
                                                     : collection::TipoMotorBoleto::Nenhum;
        (tipo == collection::TipoMotorBoleto::ACBr ? dm_.ACBrBoleto() : dm_.RyBoleto())
            .LimpaLista();
        MensagemSistema(u"ERRO AO REIMPRIMIR BOLETO! Msg.Original: "_s + errorMessage(e), u"E"_s);
        if (EnviaPorEmail)
            falhou();
        return false;
    }
}

bool ReimpressaoBoletos::reimprimeNoMotor(db::Dataset &boletos, bool EnviaPorEmail)
{
    const QString banco = campo(boletos, "COD_BAN");
    const QString carteira = campo(boletos, "COD_CAR");
    db::Dataset *consultas[] = {&dm_.qry_CarCob, &dm_.adodtsConfigAdic};
    for (db::Dataset *q : consultas) {
        try {
            q->Close();
            q->ParamByName(u"pCOD_EMP"_s).SetValue(empresa_);
            q->ParamByName(u"pCOD_BAN"_s).SetValue(banco);
            q->ParamByName(u"pCOD_CAR"_s).SetValue(carteira);
            q->Open();
        } catch (const std::exception &e) {
            MensagemSistema((q == &dm_.qry_CarCob
                                 ? u"Erro ao obter informações sobre a carteira de cobrança! "_s
                                 : u"Erro ao obter informações adicionais sobre a carteira de "
                                   "cobrança! "_s) +
                                u"Msg.Original: "_s + errorMessage(e),
                            u"E"_s);
            return false;
        }
        if (q == &dm_.qry_CarCob && q->IsEmpty()) {
            MensagemSistema(u"Não foi possível encontrar dados sobre a Carteira de Cobrança deste"
                            " boleto! Entre em contato com o suporte técnico!"_s,
                            u"I"_s);
            return false;
        }
    }

    TituloBoleto titulo;
    try {
        titulo = tituloDoBoleto(boletos.FieldByName(u"NOSSONUMERO"_s).AsInteger());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao obter número do título para reimpressão! Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return false;
    }
    if (!titulo.encontrado) {
        MensagemSistema(u"Não foi possível obter título vinculado ao boleto para reimpressão!"_s,
                        u"E"_s);
        return false;
    }

    const collection::TipoMotorBoleto tipo = collection::LeMotorCarteira(dm_).tipo;
    collection::MotorBoleto *motor = collection::MotorDaCarteira(dm_, tipo);
    if (!motor) {
        MensagemSistema(collection::msgCarteiraSemTipoImpressao(true), u"E"_s);
        return false;
    }
    if (!motor->Instalado()) {
        MensagemSistema(collection::msgMotorNaoInstalado(motor->Nome()), u"E"_s);
        return false;
    }

    ParametrosBoleto p;
    p.demonstrativo = boletos.FieldByName(u"TEXTO_DEMONSTRATIVO"_s).AsString();
    p.valorDocumento = 0;
    p.jurosDia = ArredondaValor(
        CalculaJurosDiario(boletos.FieldByName(u"VLR_BOLETO"_s).AsFloat(),
                           dm_.qry_CarCob.FieldByName(u"VLR_JUROS"_s).AsFloat()),
        2);
    p.manterLote = 0;
    p.titulo = titulo.titulo;
    p.tipo = titulo.tipo;
    p.serie = titulo.serie;
    p.instrucao = titulo.mensagem;
    p.reimpressao = true;
    const EntradasBoleto e{dm_.qry_CarCob, dm_.adodtsConfigAdic, filiais_, boletos, dm_, crp_,
                           empresa_};
    if (!EmiteBoletoCarteira(e, p)) {
        if (tipo == collection::TipoMotorBoleto::CobreBem)
            motor->Desconecta();
        else
            motor->LimpaLista();
        return false;
    }
    const bool ok = saidaDoMotor(boletos, EnviaPorEmail, tipo);
    if (tipo == collection::TipoMotorBoleto::CobreBem)
        motor->Desconecta();
    if (tipo == collection::TipoMotorBoleto::ACBr)
        motor->LimpaLista();
    return ok;
}

bool ReimpressaoBoletos::saidaDoMotor(db::Dataset &boletos, bool EnviaPorEmail,
                                      collection::TipoMotorBoleto tipo)
{
    collection::MotorBoleto &motor = *collection::MotorDaCarteira(dm_, tipo);
    if (!EnviaPorEmail) {
        try {
            motor.Imprimir();
            return true;
        } catch (const std::exception &e) {
            if (tipo == collection::TipoMotorBoleto::Ry)
                motor.LimpaLista();
            MensagemSistema(u"Erro ao reimprimir o boleto em tela ("_s + motor.Nome() +
                                u")! Msg.Original: "_s + errorMessage(e),
                            u"E"_s);
            return false;
        }
    }
    if (tipo != collection::TipoMotorBoleto::CobreBem)
        return gravaPdf(boletos, tipo);
    envio_.arquivo = GravaArquivoHtmlBoleto(
        dm_.qry_CarCob.FieldByName(u"DIRARQBOLETOSHTML"_s).AsString(),
        boletos.FieldByName(u"NOSSONUMERO"_s).AsInteger(), campo(boletos, "COD_BAN"),
        baseImagens_, [&motor] { return motor.GeraHTMLBoleto(0); }, SeparadorMensagem::Espaco);
    return !envio_.arquivo.isEmpty();
}

bool ReimpressaoBoletos::gravaPdf(db::Dataset &boletos, collection::TipoMotorBoleto tipo)
{
    collection::MotorBoleto &motor = *collection::MotorDaCarteira(dm_, tipo);
    const QString pasta = dm_.qry_CarCob.FieldByName(u"DIRARQBOLETOSHTML"_s).AsString().trimmed();
    // Without the folder the file would land in the program's folder, unseen by the sending.
    if (pasta.isEmpty()) {
        MensagemSemDiretorioBoletos(SeparadorMensagem::Espaco);
        motor.LimpaLista();
        return false;
    }
    const QString arquivo = QDir(pasta).filePath(
        u"Boleto_"_s + QString::number(boletos.FieldByName(u"NOSSONUMERO"_s).AsInteger()) +
        u".pdf"_s);
    try {
        // an old copy must not go out when this one cannot be written
        if (QFile::exists(arquivo) && !QFile::remove(arquivo))
            throw Error(u"Não foi possível excluir o arquivo anterior %1"_s.arg(arquivo));
        motor.GerarPDF(arquivo);
    } catch (const std::exception &e) {
        motor.LimpaLista();
        MensagemSistema(u"Erro ao criar arquivo PDF do boleto! Msg.Original: "_s + errorMessage(e),
                        u"E"_s);
        return false;
    }
    envio_.arquivo = arquivo;
    return true;
}

} // namespace tarvo::receivables
