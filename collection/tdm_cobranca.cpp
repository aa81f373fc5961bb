#include "collection/tdm_cobranca.h"
#include "collection/tipo_motor_boleto.h"

#include "collection/cobranca_rotinas.h"
#include "collection/motor_cobrebem.h"
#include "collection/motor_ry_boleto.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/module_holder.h"

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

TdmCobranca *programa = nullptr;

} // namespace

TdmCobranca::TdmCobranca(db::Database &connection)
    : db_(&connection), acbr_(std::make_unique<MotorBoletoNaoInstalado>(TipoMotorBoleto::ACBr)),
      ry_(std::make_unique<MotorRyBoleto>()), impressaoRy_(std::make_unique<TRyBoletoFCFR>())
{
    InstalaMotores(std::make_unique<MotorCobreBem>(), nullptr, nullptr);
    impressaoRy_->FastReportFile = ArquivoModeloBoletoPadrao();
    static_cast<MotorRyBoleto &>(*ry_).DefineImpressora(impressaoRy_.get());
    qry_CarCob.setName(u"qry_CarCob"_s);
    qry_CarCob.setSql(u"SELECT C.*, T.TIPO_COBRANCA AS COBRANCA, T.DIG_BANCO FROM CB_CARCOB C"
                      " LEFT JOIN CB_ACBR_TIPO_COBRANCA T ON (T.COD_EMP = C.COD_EMP"
                      " AND T.COD_TIPO = C.COD_TIPO_COBRANCA)"
                      " WHERE C.COD_EMP = :pCOD_EMP AND C.COD_BAN = :pCOD_BAN"
                      " AND C.COD_CAR = :pCOD_CAR"_s);
    adodtsConfigAdic.setName(u"adodtsConfigAdic"_s);
    adodtsConfigAdic.setSql(u"SELECT DADO_CONFIG FROM CB_CONFIG_ADIC WHERE COD_EMP = :pCOD_EMP"
                            " AND COD_BAN = :pCOD_BAN AND COD_CAR = :pCOD_CAR ORDER BY DADO_CONFIG"_s);
    qryTradeMaster.setName(u"qryTradeMaster"_s);
    qryTradeMaster.setSql(u"SELECT * FROM CD_PARAM_TRADEMASTER WHERE COD_EMP = :pCOD_EMP"
                          " AND CARTEIRA_COBRANCA_TRADEMASTER = :pCARTEIRA"_s);
    prc_EmiBolSinRomID.setName(u"prc_EmiBolSinRomID"_s);
    criaConsultas();
    criaListas();
}

void TdmCobranca::criaConsultas()
{
    qry_BanCob.setName(u"qry_BanCob"_s);
    qry_BanCob.setSql(u"SELECT * FROM CB_BANCOB WHERE COD_EMP = :pCOD_EMP AND COD_BAN = :pCOD_BAN"_s);
    qryTCPG_Cobranca.setName(u"qryTCPG_Cobranca"_s);
    qryTCPG_Cobranca.setSql(u"SELECT * FROM TCPG_COBRANCA WHERE COD_EMP = :pCod_Emp"
                            " AND COD_PAGTO = :pCod_Pagto AND COD_FIL = :pCod_Fil"
                            " AND TIPO = :pTipo"_s);
    // by company too: the nosso número alone reaches other companies' boletos
    qry_BoletoCobranca.setName(u"qry_BoletoCobranca"_s);
    qry_BoletoCobranca.setSql(u"SELECT * FROM CB_BOLETOCOBRANCA WHERE COD_EMP = :pCOD_EMP"
                              " AND NOSSONUMERO = :pNOSSONUMERO"_s);
    // The title's customer by the code's index (db::customerCompany): never analysed, every
    // index of TCLIENTES led by the company ties with the key, and the company's customers were
    // read for each instalment.
    const QString clienteDoTitulo = u" LEFT JOIN TCLIENTES CLI ON ("_s +
                                    db::customerCompany(*db_, u"CLI"_s) +
                                    u" = TIT.COD_EMP AND CLI.COD_CLI = TIT.COD_CLI)"_s;
    adoqry_ConsParPorNossoNumero.setName(u"adoqry_ConsParPorNossoNumero"_s);
    adoqry_ConsParPorNossoNumero.setSql(
        u"SELECT PAR.*, CLI.COD_CLI, CLI.NOME_FANTASIA, CLI.CNPJ, TIT.DATA,"
        " CAST(TIT.COD_VEND AS VARCHAR(10)) || '-' || VEN.NOME AS VENDEDOR,"
        " CB.SEUNUMERO, CB.DT_EMISSAO FROM CR_PARCELAS PAR"
        " JOIN CR_TITULO TIT ON (TIT.COD_EMP = PAR.COD_EMP AND TIT.TITULO = PAR.TITULO"
        " AND TIT.TIPO = PAR.TIPO AND TIT.SERIE = PAR.SERIE AND TIT.COD_DIV = PAR.COD_DIV)"_s +
        clienteDoTitulo +
        u" LEFT JOIN VD_VENDEDOR VEN ON (VEN.COD_EMP = TIT.COD_EMP AND VEN.COD_VEND = TIT.COD_VEND)"
        " LEFT JOIN CB_BOLETOCOBRANCA CB ON (CB.COD_EMP = PAR.COD_EMP AND CB.NOSSONUMERO = PAR.BOLID)"
        " WHERE PAR.BOLID = :pNossoNumeroBanco AND PAR.COD_EMP = :pEmpresa"_s);
    // a text, though the customers' table has an integer column of that name
    adoqry_ConsParPorNossoNumero.addField(u"VENDEDOR"_s, db::FieldType::String,
                                          db::FieldKind::Data, 111);
    // by company too: the boleto number alone reaches other companies' instalments
    qry_ConsParcelasCRporBolID.setName(u"qry_ConsParcelasCRporBolID"_s);
    qry_ConsParcelasCRporBolID.setSql(
        u"SELECT PAR.*, CLI.NOME_FANTASIA FROM CR_PARCELAS PAR"
        " JOIN CR_TITULO TIT ON (TIT.COD_EMP = PAR.COD_EMP AND TIT.TITULO = PAR.TITULO"
        " AND TIT.TIPO = PAR.TIPO AND TIT.SERIE = PAR.SERIE AND TIT.COD_DIV = PAR.COD_DIV)"_s +
        clienteDoTitulo + u" WHERE PAR.COD_EMP = :pCOD_EMP AND PAR.BOLID = :pBolID"_s);
    adodtsEnderecoBeneficiario.setName(u"adodtsEnderecoBeneficiario"_s);
    adodtsEnderecoBeneficiario.setSql(
        u"SELECT ENDERECO || ', ' || TRIM(COALESCE(NUMERO, '')) || ' ' || COALESCE(COMPLEMENTO, '')"
        " || ' ' || BAIRRO || ' ' || CIDADE || ' ' || UF || ' ' || CEP AS ENDERECO FROM TDIVISAO"
        " WHERE COD_EMP = :pCOD_EMP AND COD_DIV = :pCOD_DIV"_s);
    adodtsEnderecoBeneficiario.addField(u"ENDERECO"_s, db::FieldType::String,
                                        db::FieldKind::Data, 210);
    adodtsVendedor.setName(u"adodtsVendedor"_s);
    adodtsVendedor.setSql(
        u"SELECT VEN.NOME FROM CR_TITULO TIT"
        " JOIN CR_PARCELAS PAR ON (PAR.COD_EMP = TIT.COD_EMP AND PAR.COD_DIV = TIT.COD_DIV"
        " AND PAR.TITULO = TIT.TITULO AND PAR.TIPO = TIT.TIPO AND PAR.SERIE = TIT.SERIE)"
        " JOIN VD_VENDEDOR VEN ON (VEN.COD_EMP = TIT.COD_EMP AND VEN.COD_VEND = TIT.COD_VEND)"
        " WHERE TIT.COD_EMP = :pCOD_EMP AND PAR.COD_DIV = :pCOD_DIV AND PAR.TITULO = :pTITULO"
        " AND PAR.TIPO = :pTIPO AND PAR.SERIE = :pSERIE"_s);
    qryGeral.setName(u"qryGeral"_s);
    qrySelect.setName(u"qrySelect"_s);
}

void TdmCobranca::criaListas()
{
    using db::FieldType;
    cds_BanCarEmitir.setName(u"cds_BanCarEmitir"_s);
    cds_BanCarEmitir.addFieldDef(u"BanCod"_s, FieldType::String, 3);
    cds_BanCarEmitir.addFieldDef(u"CarCod"_s, FieldType::String, 4);
    cds_BanCarEmitir.addFieldDef(u"CarNom"_s, FieldType::String, 40);
    cds_BanCarEmitir.addFieldDef(u"QtdBoletos"_s, FieldType::Integer);

    cds_TitulosBaixadosCR.setName(u"cds_TitulosBaixadosCR"_s);
    struct Campo {
        const char16_t *nome;
        FieldType tipo;
        int tamanho;
    };
    const Campo campos[] = {
        {u"Cod_Emp", FieldType::Integer, 0},     {u"Titulo", FieldType::String, 20},
        {u"Tipo", FieldType::String, 20},        {u"Vr_Original", FieldType::Float, 0},
        {u"Vr_Pago", FieldType::Float, 0},       {u"Vr_Desconto", FieldType::Float, 0},
        {u"Vr_Juros", FieldType::Float, 0},      {u"Dt_Vencto_Orig", FieldType::Date, 0},
        {u"Dt_Pagto", FieldType::Date, 0},       {u"Nome_Fantasia", FieldType::String, 60},
        {u"BolID", FieldType::String, 10},       {u"Cod_Ocor", FieldType::String, 4},
        {u"MotivoOcorrencia", FieldType::String, 140}, {u"Vendedor", FieldType::String, 40},
        {u"Liquidado", FieldType::Integer, 0},   {u"Registrado", FieldType::Integer, 0},
        {u"Rejeitado", FieldType::Integer, 0},   {u"IntegradoCB", FieldType::String, 2},
        {u"Vr_Multa", FieldType::Float, 0},      {u"Vr_Abatimento", FieldType::Float, 0},
        {u"Dt_Emissao", FieldType::DateTime, 0}, {u"Vr_DespCob", FieldType::Float, 0},
    };
    for (const Campo &c : campos)
        cds_TitulosBaixadosCR.addFieldDef(QString::fromUtf16(c.nome), c.tipo, c.tamanho);
    cds_TitulosBaixadosCR.addCalculatedText("SeuNumero", 10);
}

QString TdmCobranca::ObtemEnderecoBeneficiario(int empresa, int filial)
{
    db::Dataset &q = adodtsEnderecoBeneficiario;
    q.Close();
    q.ParamByName(u"pCOD_EMP"_s).SetValue(empresa);
    q.ParamByName(u"pCOD_DIV"_s).SetValue(filial);
    q.Open();
    if (q.IsEmpty())
        return QString();
    const QString endereco = q.FieldByName(u"ENDERECO"_s).AsString();
    if (endereco.trimmed().isEmpty())
        return QString();
    // the demonstrative is HTML: the address is text, only the marker is markup
    return u"<br>Endereço Beneficiário: "_s + endereco.toHtmlEscaped();
}

QString TdmCobranca::ObtemVendedorTitulo(int empresa, int filial, int titulo, int /*parcela*/,
                                        const QString &tipo, const QString &serie)
{
    db::Dataset &q = adodtsVendedor;
    q.Close();
    q.ParamByName(u"pCOD_EMP"_s).SetValue(empresa);
    q.ParamByName(u"pCOD_DIV"_s).SetValue(filial);
    q.ParamByName(u"pTITULO"_s).SetValue(titulo);
    q.ParamByName(u"pTIPO"_s).SetValue(tipo.trimmed());
    q.ParamByName(u"pSERIE"_s).SetValue(serie.trimmed());
    q.Open();
    if (q.IsEmpty())
        return QString();
    const QString nome = q.FieldByName(u"NOME"_s).AsString();
    if (nome.trimmed().isEmpty())
        return QString();
    return u"<br>Vendedor: "_s + nome.toHtmlEscaped();
}

void TdmCobranca::InstalaMotores(std::unique_ptr<MotorCobreBem> cobreBem,
                                 std::unique_ptr<MotorBoleto> acbr, std::unique_ptr<MotorBoleto> ry)
{
    if (cobreBem) {
        motorCobreBem_ = cobreBem.get();
        cobreBem_ = std::move(cobreBem);
    }
    if (acbr)
        acbr_ = std::move(acbr);
    if (ry)
        ry_ = std::move(ry);
}

void TdmCobranca::InstalaOutroMotorCobreBem(std::unique_ptr<MotorBoleto> motor)
{
    motorCobreBem_ = nullptr;
    cobreBem_ = std::move(motor);
}

TdmCobranca::~TdmCobranca() = default;

bool PosicionaCarteira(TdmCobranca &dm, int company, const QString &bank, const QString &wallet)
{
    for (db::Dataset *q : {&dm.qry_CarCob, &dm.adodtsConfigAdic}) {
        q->Close();
        q->ParamByName(u"pCOD_EMP"_s).SetValue(company);
        q->ParamByName(u"pCOD_BAN"_s).SetValue(bank);
        q->ParamByName(u"pCOD_CAR"_s).SetValue(wallet);
        q->Open();
    }
    return !dm.qry_CarCob.IsEmpty();
}

MotorCarteira LeMotorCarteira(TdmCobranca &dm)
{
    return LeMotorCarteira(dm.qry_CarCob.FieldByName(u"TIPO_IMPRESSAO"_s).AsString(),
                           dm.qry_CarCob.FieldByName(u"NOVA_GERACAO"_s).AsString());
}

MotorBoleto *MotorDaCarteira(TdmCobranca &dm, TipoMotorBoleto tipo)
{
    switch (tipo) {
    case TipoMotorBoleto::CobreBem: return &dm.DCOMConnCobreBemX();
    case TipoMotorBoleto::ACBr: return &dm.ACBrBoleto();
    case TipoMotorBoleto::Ry: return &dm.RyBoleto();
    case TipoMotorBoleto::Nenhum: break;
    }
    return nullptr;
}

QString msgCarteiraSemTipoImpressao(bool reimpressao)
{
    const QString motivo = u"Carteira de cobrança não possui tipo de impressão configurado "
                           "(ACBr/CobreBem/Ry)! Entre em contato com o Suporte Técnico!"_s;
    return reimpressao ? u"ATENÇÃO! Não foi possível realizar a reimpressão do boleto. "_s + motivo
                       : u"ATENÇÃO! Boleto NÃO gerado! "_s + motivo;
}

bool ImprimeBoletos(TdmCobranca &dm, TipoMotorBoleto tipo)
{
    MotorBoleto *motor = MotorDaCarteira(dm, tipo);
    if (!motor) {
        MensagemSistema(msgCarteiraSemTipoImpressao(false), u"E"_s);
        return false;
    }
    try {
        motor->Imprimir();
        return true;
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return false;
    }
}

TdmCobranca &CriaDmCobranca(db::Database &connection, QObject &owner)
{
    return db::criaModulo<TdmCobranca>(connection, owner, u"dmCobranca"_s, &programa);
}

TdmCobranca *dmCobranca()
{
    return programa;
}

TdmCobranca &ModuloDaJanela(TdmCobranca *dado, db::Database &db,
                            std::unique_ptr<TdmCobranca> &propria)
{
    if (dado)
        return *dado;
    if (programa)
        return *programa;
    if (!propria)
        propria = std::make_unique<TdmCobranca>(db);
    return *propria;
}

} // namespace tarvo::collection
