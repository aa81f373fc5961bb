#include "collection/tdm_cobranca.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "framework/db/routines.h"

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

TdmCobranca *programa = nullptr;

} // namespace

TdmCobranca::TdmCobranca(db::Database &connection)
    : db_(&connection), cobreBem_(std::make_unique<MotorBoletoNaoInstalado>(u"CobreBem"_s)),
      acbr_(std::make_unique<MotorBoletoNaoInstalado>(u"ACBr"_s)),
      ry_(std::make_unique<MotorBoletoNaoInstalado>(u"Ry"_s))
{
    qry_CarCob.setName(u"qry_CarCob"_s);
    qry_CarCob.setSql(u"SELECT C.*, T.TIPO_COBRANCA AS COBRANCA, T.DIG_BANCO FROM CB_CARCOB C"
                      " LEFT JOIN CB_ACBR_TIPO_COBRANCA T ON (T.COD_TIPO = C.COD_TIPO_COBRANCA)"
                      " WHERE C.COD_EMP = :pCOD_EMP AND C.COD_BAN = :pCOD_BAN"
                      " AND C.COD_CAR = :pCOD_CAR"_s);
    adodtsConfigAdic.setName(u"adodtsConfigAdic"_s);
    adodtsConfigAdic.setSql(u"SELECT DADO_CONFIG FROM CB_CONFIG_ADIC WHERE COD_EMP = :pCOD_EMP"
                            " AND COD_BAN = :pCOD_BAN AND COD_CAR = :pCOD_CAR ORDER BY DADO_CONFIG"_s);
    qryTradeMaster.setName(u"qryTradeMaster"_s);
    qryTradeMaster.setSql(u"SELECT * FROM CD_PARAM_TRADEMASTER WHERE COD_EMP = :pCOD_EMP"
                          " AND CARTEIRA_COBRANCA_TRADEMASTER = :pCARTEIRA"_s);
    prc_EmiBolSinRomID.setName(u"prc_EmiBolSinRomID"_s);
}

void TdmCobranca::InstalaMotores(std::unique_ptr<MotorBoleto> cobreBem,
                                 std::unique_ptr<MotorBoleto> acbr, std::unique_ptr<MotorBoleto> ry)
{
    if (cobreBem)
        cobreBem_ = std::move(cobreBem);
    if (acbr)
        acbr_ = std::move(acbr);
    if (ry)
        ry_ = std::move(ry);
}

std::unique_ptr<db::StoredProc> TdmCobranca::prc_Pesquisa_ChaveAcesso()
{
    return std::make_unique<db::StoredProc>(*db_, u"SP_ERP_CR_BOL_PESQ_DADOSNF"_s);
}

TdmCobranca::~TdmCobranca() = default;

std::unique_ptr<db::StoredProc> TdmCobranca::prc_ObtemLoteCob()
{
    return std::make_unique<db::StoredProc>(*db_, u"SP_ERP_CONSLOTE_COB"_s);
}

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

MotorBoleto *MotorDaCarteira(TdmCobranca &dm, const QString &tipoImpressao)
{
    if (tipoImpressao == u"COBREBEM"_s)
        return &dm.DCOMConnCobreBemX();
    if (tipoImpressao == u"ACBR"_s)
        return &dm.ACBrBoleto();
    if (tipoImpressao == u"Ry"_s)
        return &dm.RyBoleto();
    return nullptr;
}

QString msgCarteiraSemTipoImpressao(bool reimpressao)
{
    const QString motivo = u"Carteira de cobrança não possui tipo de impressão configurado "
                           "(ACBr/CobreBem/Ry)! Entre em contato com o Suporte Técnico!"_s;
    return reimpressao ? u"ATENÇÃO! Não foi possível realizar a reimpressão do boleto. "_s + motivo
                       : u"ATENÇÃO! Boleto NÃO gerado! "_s + motivo;
}

bool ImprimeBoletos(TdmCobranca &dm, const QString &tipoImpressao)
{
    MotorBoleto *motor = MotorDaCarteira(dm, tipoImpressao);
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

} // namespace tarvo::collection
