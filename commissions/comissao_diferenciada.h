#pragma once

// The differentiated commission of a seller on a product (VD_NEGOCCMS_VDRPRO), as the order
// entry and the sales return read it.

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions {

struct SP_ERP_CONSNEGOCCMS_VDRPRO_Result {
    double PVR_CMSPROUND = 0;
};

// The active row's value per unit sold of the company's seller on the product; 0 without one.
SP_ERP_CONSNEGOCCMS_VDRPRO_Result SP_ERP_CONSNEGOCCMS_VDRPRO(db::Database &db, int PCOD_EMP,
                                                             int PCOD_VEND, int PCOD_PROD);

} // namespace tarvo::commissions
